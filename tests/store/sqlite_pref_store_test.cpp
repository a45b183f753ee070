#include "store/sqlite_pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <functional>
#include <sstream>

#include "platform/log.h"
#include "store_test_util.h"

namespace gf {
namespace {

using test::Child;
using test::ChildResult;
using test::CountLines;
using test::ReadFile;
using test::RunInChild;
using test::TempDir;
using test::WriteFile;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Runs SQL on the file directly, as another program (or an earlier version
// of the game) would; returns the first column of the first row.
std::string RawSql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  std::string first;
  sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int, char** values, char**) {
        auto* s = static_cast<std::string*>(out);
        if (s->empty() && values[0]) *s = values[0];
        return 0;
      },
      &first, nullptr);
  sqlite3_close(db);
  return first;
}

class SqlitePrefStoreTest : public testing::Test {
 public:
  void SetUp() override { Log::SetEnabled(false); }
  std::string File() const { return dir / "prefs.sqlite3"; }
  // A real store with enough keys to span several pages, closed cleanly so
  // that everything is in the main file and no -wal is left.
  void MakeFullStore() {
    SqlitePrefStore store(dir.Path());
    for (int level = 1; level <= 150; ++level) {
      store.SetInt("Scr" + std::to_string(level), level * 1000);
      store.SetInt("Btr" + std::to_string(level), level % 6);
      store.SetInt("Cnt" + std::to_string(level), level % 4);
    }
  }
  bool Exists(const std::string& path) const {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
  }

  TempDir dir;
};

TEST_F(SqlitePrefStoreTest, ValuesSurviveReopenAndKeysAreNeverSql) {
  const std::string tricky = "Scr1'); DROP TABLE prefs; --";
  {
    SqlitePrefStore store(dir.Path());
    ASSERT_TRUE(store.Persistent());
    store.SetInt("Scr12", 8000);
    store.SetInt("Scr12", 5000);
    store.SetInt(tricky, -7);
    store.SetInt("Btr1", INT_MIN);
    store.SetInt("Cnt1", INT_MAX);
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    store.DeleteKey("never-there");
    EXPECT_TRUE(store.AllSaved());
  }
  SqlitePrefStore store(dir.Path());
  EXPECT_EQ(store.GetInt("Scr12", 0), 5000);
  EXPECT_EQ(store.GetInt(tricky, 0), -7);
  EXPECT_EQ(store.GetInt("Btr1", 0), INT_MIN);
  EXPECT_EQ(store.GetInt("Cnt1", 0), INT_MAX);
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetInt("gone", 42), 42);
  EXPECT_TRUE(store.HasKey("Scr12"));
  using Entries = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(store.Entries(), (Entries{{"Btr1", INT_MIN},
                                      {"Cnt1", INT_MAX},
                                      {"Scr1'); DROP TABLE prefs; --", -7},
                                      {"Scr12", 5000}}));
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(SqlitePrefStoreTest, EveryWriteIsCommittedWhenItReturns) {
  SqlitePrefStore store(dir.Path());
  store.SetInt("Scr3", 4200);
  // Another connection sees it while the store is still open: no batching,
  // nothing waiting for Flush.
  EXPECT_EQ(RawSql(File(), "SELECT value FROM prefs WHERE key = 'Scr3'"), "4200");
  EXPECT_EQ(RawSql(File(), "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(RawSql(File(), "SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
}

TEST_F(SqlitePrefStoreTest, ReadsWhatAnEarlierInstallationStored) {
  // An older file: rollback journal, and rows no game version writes.
  RawSql(File(),
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
         "INSERT INTO prefs VALUES('openLevel', 37), ('Scr2147483647', 912000),"
         "('Scr5', 'lots'), ('Btr5', 99999999999);");
  SqlitePrefStore store(dir.Path());
  ASSERT_TRUE(store.Persistent());
  EXPECT_TRUE(store.MovedAsidePath().empty());
  EXPECT_EQ(store.GetInt("openLevel", 1), 37);
  EXPECT_EQ(store.GetInt("Scr2147483647", 0), 912000);
  EXPECT_EQ(store.GetInt("Scr5", 0), 0);
  EXPECT_EQ(store.GetInt("Btr5", 0), 0);
  // Writing over a bad row repairs it.
  store.SetInt("Scr5", 300);
  EXPECT_EQ(store.GetInt("Scr5", 0), 300);
}

struct DamageCase {
  const char* name;
  std::function<void(SqlitePrefStoreTest&, const std::string& file)> damage;
  bool movedAside;
};

class DamagedFileTest : public SqlitePrefStoreTest,
                        public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideWholeAndTheGameStartsAfreshOnce) {
  GetParam().damage(*this, File());
  const std::string bytes = ReadFile(File());
  const std::string wal = ReadFile(File() + "-wal");

  CaptureStderr();
  std::string aside;
  {
    SqlitePrefStore store(dir.Path());
    const std::string told = GetCapturedStderr();
    ASSERT_TRUE(store.Persistent()) << told;
    aside = store.MovedAsidePath();
    if (!GetParam().movedAside) {
      EXPECT_EQ(aside, "");
      EXPECT_EQ(told, "");
    } else {
      ASSERT_NE(aside, "");
      EXPECT_EQ(aside.rfind(File() + ".damaged-", 0), 0u) << aside;
      // Not EXPECT_EQ: a page of binary in the failure message helps nobody.
      EXPECT_TRUE(ReadFile(aside) == bytes);
      EXPECT_TRUE(ReadFile(aside + "-wal") == wal);
      EXPECT_EQ(CountLines(told, aside), 1) << told;
      EXPECT_EQ(CountLines(told, ""), 1) << told;
    }
    EXPECT_EQ(store.GetInt("Scr1", 0), 0);
    EXPECT_EQ(store.GetInt("openLevel", 1), 1);
    store.SetInt("Scr1", 777);
  }
  // The fresh store is a good one: it reopens quietly with what was saved.
  CaptureStderr();
  SqlitePrefStore again(dir.Path());
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(again.MovedAsidePath(), "");
  EXPECT_EQ(again.GetInt("Scr1", 0), 777);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DamagedFileTest,
    testing::Values(
        DamageCase{"Garbage",
                   [](SqlitePrefStoreTest&, const std::string& file) {
                     std::string junk;
                     for (int i = 0; i < 300; ++i) junk += "not a database ";
                     WriteFile(file, junk);
                     WriteFile(file + "-wal", "left over from the last run");
                     WriteFile(file + "-shm", "shared memory");
                   },
                   true},
        DamageCase{"DamagedPage",
                   [](SqlitePrefStoreTest& t, const std::string& file) {
                     t.MakeFullStore();
                     std::string bytes = ReadFile(file);
                     ASSERT_GT(bytes.size(), 4u * 4096);
                     bytes.replace(2 * 4096, 4096, std::string(4096, '\xff'));
                     WriteFile(file, bytes);
                   },
                   true},
        DamageCase{"Truncated",
                   [](SqlitePrefStoreTest& t, const std::string& file) {
                     t.MakeFullStore();
                     const std::string bytes = ReadFile(file);
                     WriteFile(file, bytes.substr(0, bytes.size() / 2));
                   },
                   true},
        DamageCase{"SomebodyElsesTable",
                   [](SqlitePrefStoreTest&, const std::string& file) {
                     RawSql(file, "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('x');");
                   },
                   true},
        DamageCase{"EmptyFile",
                   [](SqlitePrefStoreTest&, const std::string& file) { WriteFile(file, ""); },
                   false}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(SqlitePrefStoreTest, FolderThatCannotBeCreatedMeansPlayingWithoutSaving) {
  // A regular file where a parent folder should be stops even root.
  WriteFile(dir / "occupied", "");
  CaptureStderr();
  SqlitePrefStore store(dir / "occupied/gemfall");
  const std::string told = GetCapturedStderr();
  EXPECT_FALSE(store.Persistent());
  EXPECT_EQ(CountLines(told, "will not be saved"), 1) << told;
  EXPECT_EQ(CountLines(told, ""), 1) << told;
  EXPECT_NE(told.find(dir / "occupied"), std::string::npos) << told;

  store.SetInt("StatHeart", 3);
  store.SetInt("Scr1", 10);
  store.DeleteKey("Scr1");
  EXPECT_EQ(store.GetInt("StatHeart", 0), 3);
  EXPECT_FALSE(store.HasKey("Scr1"));
  EXPECT_EQ(store.Entries(), (std::vector<std::pair<std::string, int>>{{"StatHeart", 3}}));
  EXPECT_FALSE(store.AllSaved());
}

// Root writes into any folder whatever its mode, so as root the child drops
// to the unprivileged "nobody" first; a folder that is r-x for all is then as
// read-only to it as a read-only mount would be. The file itself is either
// read-only too, or writable (SQLite opens it and then cannot make its -wal
// and -shm beside it).
TEST_F(SqlitePrefStoreTest, ReadOnlyFolderShowsProgressButSavesNothing) {
  constexpr uid_t kNobody = 65534;
  for (const bool fileWritable : {false, true}) {
    SCOPED_TRACE(fileWritable ? "writable file" : "read-only file");
    TempDir folder;
    const std::string file = folder / "prefs.sqlite3";
    {
      SqlitePrefStore store(folder.Path());
      store.SetInt("Scr1", 1234);
    }
    ASSERT_FALSE(Exists(file + "-wal"));
    const std::string before = ReadFile(file);
    if (geteuid() == 0 && fileWritable) {
      ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    }
    if (geteuid() != 0 && !fileWritable) {
      ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    }
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);

    const ChildResult child = RunInChild([&]() -> std::string {
      if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
        return "cannot drop root";
      if (FILE* probe = std::fopen((folder / "probe").c_str(), "w")) {
        std::fclose(probe);
        return "the folder is writable";
      }
      SqlitePrefStore store(folder.Path());
      store.SetInt("Scr2", 77);
      std::ostringstream out;
      out << "persistent=" << store.Persistent() << " Scr1=" << store.GetInt("Scr1", 0)
          << " Scr2=" << store.GetInt("Scr2", 0);
      return out.str();
    });
    chmod(folder.Path().c_str(), 0700);
    EXPECT_EQ(child.report, "persistent=0 Scr1=1234 Scr2=77") << child.stderrText;
    EXPECT_EQ(CountLines(child.stderrText, "will not be saved"), 1) << child.stderrText;
    EXPECT_EQ(CountLines(child.stderrText, ""), 1) << child.stderrText;
    EXPECT_TRUE(ReadFile(file) == before);
    EXPECT_FALSE(Exists(file + "-wal"));
  }
}

TEST_F(SqlitePrefStoreTest, FailedWritesAreKeptInMemoryAndSavedWhenPossible) {
  // A file-size limit makes the file system refuse to grow the -wal, as a
  // full disk would. In a child so the limit cannot touch the test's output.
  constexpr int kWrites = 60;
  const ChildResult child = RunInChild([&]() -> std::string {
    signal(SIGXFSZ, SIG_IGN);
    Log::ResetCounts();
    SqlitePrefStore store(dir.Path());
    rlimit normal{};
    getrlimit(RLIMIT_FSIZE, &normal);
    rlimit low = normal;
    low.rlim_cur = 48 * 1024;
    setrlimit(RLIMIT_FSIZE, &low);
    int firstFailed = -1;
    for (int i = 0; i < kWrites; ++i) {
      store.SetInt("Scr" + std::to_string(i), 100 + i);
      if (firstFailed < 0 && !store.AllSaved()) firstFailed = i;
    }
    bool allRead = true;
    for (int i = 0; i < kWrites; ++i)
      allRead &= store.GetInt("Scr" + std::to_string(i), 0) == 100 + i;
    const bool logged = Log::ErrorCount() > 0;
    setrlimit(RLIMIT_FSIZE, &normal);
    store.Flush();
    std::ostringstream out;
    out << "failed=" << (firstFailed > 0) << " read=" << allRead << " logged=" << logged
        << " saved=" << store.AllSaved();
    return out.str();
  });
  EXPECT_EQ(child.report, "failed=1 read=1 logged=1 saved=1") << child.stderrText;
  EXPECT_EQ(CountLines(child.stderrText, "could not be saved"), 1) << child.stderrText;
  EXPECT_EQ(CountLines(child.stderrText, "saved again"), 1) << child.stderrText;

  SqlitePrefStore store(dir.Path());
  EXPECT_TRUE(store.MovedAsidePath().empty());
  for (int i = 0; i < kWrites; ++i) EXPECT_EQ(store.GetInt("Scr" + std::to_string(i), 0), 100 + i);
}

TEST_F(SqlitePrefStoreTest, TwoGamesWritingAtOnceLoseNothing) {
  constexpr int kWrites = 300;
  auto game = [&](int id) {
    return [&, id]() -> std::string {
      Log::ResetCounts();
      SqlitePrefStore store(dir.Path());
      for (int i = 0; i < kWrites; ++i) {
        store.SetInt("G" + std::to_string(id) + "_" + std::to_string(i), i);
        store.SetInt("Shared", id * 1000 + i);
      }
      // On a loaded machine a lock wait can outlast the busy timeout; such a
      // write is logged and kept in memory until it can be written, so what
      // counts is that everything is on file in the end.
      for (int tries = 0; tries < 20 && !store.AllSaved(); ++tries) store.Flush();
      std::ostringstream out;
      out << "persistent=" << store.Persistent() << " saved=" << store.AllSaved();
      return out.str();
    };
  };
  // Both start on a folder without a file, so they also race to create it.
  Child first(game(1));
  Child second(game(2));
  const ChildResult a = first.Wait();
  const ChildResult b = second.Wait();
  EXPECT_EQ(a.report, "persistent=1 saved=1") << a.stderrText;
  EXPECT_EQ(b.report, "persistent=1 saved=1") << b.stderrText;

  SqlitePrefStore store(dir.Path());
  for (int id : {1, 2})
    for (int i = 0; i < kWrites; ++i)
      ASSERT_EQ(store.GetInt("G" + std::to_string(id) + "_" + std::to_string(i), -1), i);
  const int shared = store.GetInt("Shared", -1);
  EXPECT_TRUE(shared == 1000 + kWrites - 1 || shared == 2000 + kWrites - 1) << shared;
  EXPECT_EQ(RawSql(File(), "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace gf
