#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "platform/log.h"
#include "store/conf_manager.h"
#include "store/map_records.h"
#include "store/sqlite_pref_store.h"
#include "store_test_util.h"

namespace gf::test {

// A real store file in a fresh folder, installed as gf::Prefs(), with the
// class-wide values as at program start.
class StoreFixture : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEnabled(false);
    Log::ResetCounts();
    ConfManager::bgmFxOn = 2;
    MapRecords::openLevel = 1;
    MapRecords::lastLevel = 1;
    Reopen();
  }
  void TearDown() override {
    SetPrefs(nullptr);
    EXPECT_EQ(Log::ErrorCount(), 0);
  }
  // Closes the file and opens it again, so what a test reads next comes from
  // disk and not from anything kept in memory.
  void Reopen() {
    SetPrefs(nullptr);
    store.reset();
    store.emplace(dir.Path());
    ASSERT_TRUE(store->Persistent());
    SetPrefs(&*store);
  }

  TempDir dir;
  std::optional<SqlitePrefStore> store;
};

}  // namespace gf::test
