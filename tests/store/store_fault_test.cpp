#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <fstream>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "store/conf_manager.h"
#include "store/map_records.h"
#include "store/sqlite_pref_store.h"
#include "store_test_util.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using test::Child;
using test::ChildResult;
using test::CountLines;
using test::PrefsGuard;
using test::ReadFile;
using test::RunInChild;
using test::TempDir;
using test::WriteFile;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using Entries = std::vector<std::pair<std::string, int>>;

// Files in `dir` whose name contains `part`.
std::vector<std::string> FilesWith(const TempDir& dir, const std::string& part) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir.Path()))
    if (e.path().filename().string().find(part) != std::string::npos)
      found.push_back(e.path().string());
  return found;
}

class StoreFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEnabled(false);
    ConfManager::bgmFxOn = 2;
    MapRecords::openLevel = 1;
    MapRecords::lastLevel = 1;
  }
  std::string File() const { return dir / "prefs.sqlite3"; }

  TempDir dir;
};

// What a player has won so far; none of it may be lost, whatever else the
// file holds.
const Entries kProgress = {{"Btr1", 3}, {"Cnt2", 1}, {"Scr1", 12000}, {"lastLevel", 2}};

// Values another program (or `gemfall prefs set`) put where the game keeps
// its own, and one session of the store calls the game makes: the map
// loads, the highest open level is won with rating 3 and 9000 points, level
// 4 is lost, a heart is won, the sound button is pressed once.
struct TamperCase {
  const char* key;
  int stored;
  int openLevelShown;  // what the map works with after loading
  Entries after;       // the tampered key's value after the session
};
void PrintTo(const TamperCase& c, std::ostream* os) {
  *os << c.key << " = " << c.stored;
}

class TamperedValueTest : public StoreFaultTest, public testing::WithParamInterface<TamperCase> {};

TEST_P(TamperedValueTest, TheGameWorksWithSaneValuesAndLosesNothing) {
  const TamperCase& c = GetParam();
  {
    SqlitePrefStore store(dir.Path());
    for (const auto& [key, value] : kProgress) store.SetInt(key, value);
    store.SetInt("openLevel", 3);
    store.SetInt(c.key, c.stored);
  }
  {
    SqlitePrefStore store(dir.Path());
    PrefsGuard installed(&store);
    MapRecords::LoadMapValues();
    EXPECT_GE(MapRecords::openLevel, 1);
    EXPECT_LE(MapRecords::openLevel, MapRecords::maxLevel);
    EXPECT_EQ(MapRecords::openLevel, c.openLevelShown);
    const int won = MapRecords::openLevel;
    MapRecords::SetLevelScore(won, 9000);
    MapRecords::SetLevelBattery(won, 3);
    MapRecords::ClearLevel(won);
    MapRecords::SetLevelTryCount(won, 0);
    MapRecords::SetLevelTryCount(4, MapRecords::GetLevelTryCount(4) + 1);
    ConfManager::SetHeart(ConfManager::GetHeart() + 1);
    const int mode = ConfManager::GetSound();
    ConfManager::SetSound(mode == 2 ? 1 : mode == 1 ? 0 : 2);
    EXPECT_GE(ConfManager::bgmFxOn, 0);
    EXPECT_LE(ConfManager::bgmFxOn, 2);
  }
  SqlitePrefStore store(dir.Path());
  for (const auto& [key, value] : kProgress)
    if (key != c.key) {
      EXPECT_EQ(store.GetInt(key, -1), value) << key;
    }
  for (const auto& [key, value] : c.after) EXPECT_EQ(store.GetInt(key, -1), value) << key;
}

INSTANTIATE_TEST_SUITE_P(Store, TamperedValueTest,
                         testing::Values(
                             // Below 1: the map opens level 1, and winning it stores 2.
                             TamperCase{"openLevel", -5, 1, {{"openLevel", 2}}},
                             // Far above 150: the map shows all 150; the stored value is never
                             // lowered, as a file from a later version might mean it.
                             TamperCase{"openLevel", 1000000000, 150, {{"openLevel", 1000000000}}},
                             // Out of 0..2: the next press of the sound button stores a mode again.
                             TamperCase{"ConfBgmFx", 7, 3, {{"ConfBgmFx", 2}}},
                             // Negative hearts are read as none: a heart won over -3 leaves 1.
                             TamperCase{"StatHeart", -3, 3, {{"StatHeart", 1}}},
                             // A rating above 5 stays as stored (the map shows 5); a worse result
                             // never overwrites it.
                             TamperCase{"Btr3", 99, 3, {{"Btr3", 99}}},
                             // A try count near the top of the range counts on without wrapping.
                             TamperCase{"Cnt4", 2000000000, 3, {{"Cnt4", 2000000001}}}),
                         [](const testing::TestParamInfo<TamperCase>& i) {
                           return std::string(i.param.key) +
                                  (i.param.stored < 0 ? "Negative" : "Huge");
                         });

// A damaged store of a real game: its rows in the main file and its latest
// commit still in the write-ahead log, as a crash leaves them; then a page of
// the main file wrecked.
void MakeDamagedStoreWithLog(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  auto sql = [&](const std::string& text) {
    sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr);
  };
  sql("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);");
  for (int level = 1; level <= 150; ++level)
    for (const char* prefix : {"Scr", "Btr", "Cnt"})
      sql("INSERT INTO prefs VALUES('" + std::string(prefix) + std::to_string(level) + "', 7)");
  sql("PRAGMA wal_checkpoint(TRUNCATE);");
  sql("INSERT INTO prefs VALUES('openLevel', 41)");
  // Copied while the connection still holds the log, so it is not folded in.
  const std::string main = ReadFile(file), wal = ReadFile(file + "-wal");
  sqlite3_close(db);
  std::string wrecked = main;
  wrecked.replace(2 * 4096, 4096, std::string(4096, '\xff'));
  WriteFile(file, wrecked);
  WriteFile(file + "-wal", wal);
  fs::remove(file + "-shm");
}

// The set-aside renames the file, then its log, then its shared memory; a
// kill between two of them leaves part of the set behind at the path. The
// next start must neither replay the old log into the fresh store nor throw
// it away: the player's last commits are in it.
TEST_F(StoreFaultTest, AKillHalfwayThroughTheSetAsideLosesNothing) {
  for (const bool logMoved : {false, true}) {
    SCOPED_TRACE(logMoved ? "cut after the log" : "cut after the main file");
    TempDir folder;
    const std::string file = folder / "prefs.sqlite3";
    MakeDamagedStoreWithLog(file);
    const std::string main = ReadFile(file), wal = ReadFile(file + "-wal");
    ASSERT_GT(wal.size(), 0u);
    const std::string aside = file + ".damaged-20260101-000000";
    ASSERT_EQ(std::rename(file.c_str(), aside.c_str()), 0);
    if (logMoved) {
      ASSERT_EQ(std::rename((file + "-wal").c_str(), (aside + "-wal").c_str()), 0);
    }

    CaptureStderr();
    {
      SqlitePrefStore store(folder.Path());
      GetCapturedStderr();
      ASSERT_TRUE(store.Persistent());
      EXPECT_EQ(store.GetInt("Scr1", 0), 0) << "the old log was replayed into the fresh store";
      EXPECT_EQ(store.GetInt("openLevel", 1), 1);
      store.SetInt("Scr1", 5);
    }
    SqlitePrefStore store(folder.Path());
    EXPECT_EQ(store.MovedAsidePath(), "");
    EXPECT_EQ(store.GetInt("Scr1", 0), 5);
    EXPECT_TRUE(ReadFile(aside) == main);
    // The log is kept beside the main file it belongs to or set aside on its
    // own; either way its bytes are somewhere.
    bool logKept = false;
    for (const auto& e : fs::directory_iterator(folder.Path()))
      if (e.path().string() != file + "-wal" && ReadFile(e.path().string()) == wal) logKept = true;
    EXPECT_TRUE(logKept) << "the damaged store's log is gone";
  }
}

// Both games find the same damaged file. The folder lock lets one of them
// set it aside; the other must not set aside the fresh store the first has
// just made, and what both of them save is there afterwards.
TEST_F(StoreFaultTest, TwoGamesStartingOnOneDamagedFileSetItAsideOnce) {
  std::string junk;
  for (int i = 0; i < 200; ++i) junk += "not a database ";
  WriteFile(File(), junk);
  auto game = [&](int id) {
    return [&, id]() -> std::string {
      SqlitePrefStore store(dir.Path());
      for (int i = 0; i < 50; ++i)
        store.SetInt("G" + std::to_string(id) + "_" + std::to_string(i), i);
      std::ostringstream out;
      out << "persistent=" << store.Persistent() << " saved=" << store.AllSaved();
      return out.str();
    };
  };
  Child first(game(1));
  Child second(game(2));
  const ChildResult a = first.Wait();
  const ChildResult b = second.Wait();
  EXPECT_EQ(a.report, "persistent=1 saved=1") << a.stderrText;
  EXPECT_EQ(b.report, "persistent=1 saved=1") << b.stderrText;
  EXPECT_EQ(CountLines(a.stderrText + b.stderrText, "moved to"), 1) << a.stderrText << b.stderrText;

  const std::vector<std::string> aside = FilesWith(dir, ".damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadFile(aside[0]) == junk);
  SqlitePrefStore store(dir.Path());
  EXPECT_EQ(store.MovedAsidePath(), "");
  for (int id : {1, 2})
    for (int i = 0; i < 50; ++i)
      EXPECT_EQ(store.GetInt("G" + std::to_string(id) + "_" + std::to_string(i), -1), i);
}

// A disk with no room at all when the game starts: on a first start nothing
// can be made, on a later one the file cannot even grow its shared memory.
// The game plays either way, shows the progress it had, says so once, and
// the next start with room again finds everything saved before.
TEST_F(StoreFaultTest, ADiskFullAtStartPlaysOnAndTheNextStartFindsEverything) {
  for (const bool firstStart : {true, false}) {
    SCOPED_TRACE(firstStart ? "first start" : "with progress");
    TempDir folder;
    if (!firstStart) {
      SqlitePrefStore store(folder.Path());
      for (const auto& [key, value] : kProgress) store.SetInt(key, value);
    }
    const ChildResult child = RunInChild([&]() -> std::string {
      signal(SIGXFSZ, SIG_IGN);
      // Room for one page and for what the child says on stderr; not for a
      // log or the shared memory.
      rlimit full{};
      getrlimit(RLIMIT_FSIZE, &full);
      full.rlim_cur = 4096;
      setrlimit(RLIMIT_FSIZE, &full);
      SqlitePrefStore store(folder.Path());
      store.SetInt("Scr9", 9);
      std::ostringstream out;
      out << "aside=" << !store.MovedAsidePath().empty() << " Scr1=" << store.GetInt("Scr1", 0)
          << " Scr9=" << store.GetInt("Scr9", 0) << " saved=" << store.AllSaved();
      return out.str();
    });
    EXPECT_EQ(child.report,
              std::string("aside=0 Scr1=") + (firstStart ? "0" : "12000") + " Scr9=9 saved=0")
        << child.stderrText;
    EXPECT_EQ(CountLines(child.stderrText, "saved"), 1) << child.stderrText;

    CaptureStderr();
    SqlitePrefStore store(folder.Path());
    EXPECT_EQ(GetCapturedStderr(), "");
    ASSERT_TRUE(store.Persistent());
    EXPECT_EQ(store.MovedAsidePath(), "");
    if (!firstStart) {
      for (const auto& [key, value] : kProgress) EXPECT_EQ(store.GetInt(key, -1), value) << key;
    }
    store.SetInt("Scr9", 9);
    EXPECT_TRUE(store.AllSaved());
  }
}

// A disk with room for the shared memory when the game starts, but not for
// one page of log: the store opens, and its first writes fail. Once room is
// made, the next try saves everything. A real full file system: a small
// tmpfs, mounted in a mount namespace of the child's own, which goes with it.
TEST_F(StoreFaultTest, ADiskFullFromTheStartSavesEverythingOnceThereIsRoom) {
  {
    SqlitePrefStore store(dir.Path());
    for (const auto& [key, value] : kProgress) store.SetInt(key, value);
  }
  const ChildResult child = RunInChild([&]() -> std::string {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
      return "no mount namespace";
    const std::string disk = dir / "disk";
    mkdir(disk.c_str(), 0700);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=96k") != 0) return "no tmpfs";
    const std::string folder = disk + "/gemfall";
    fs::create_directory(folder);
    fs::copy_file(File(), folder + "/prefs.sqlite3");
    // Fill the disk to the last page, then free the shared memory's 32 KiB
    // and one page more: a log frame needs two.
    const std::string filler = disk + "/filler";
    {
      std::ofstream out(filler, std::ios::binary);
      const std::string page(4096, 'x');
      while (out.write(page.data(), page.size())) out.flush();
    }
    const auto full = fs::file_size(filler);
    fs::resize_file(filler, full - std::min<uintmax_t>(full, 36 * 1024));
    std::ostringstream out;
    SqlitePrefStore store(folder);
    store.Apply({ConfManager::HeartChange(1), MapRecords::ScoreChange(1, 15000)});
    out << "persistent=" << store.Persistent() << " saved=" << store.AllSaved();
    fs::remove(filler);
    store.Retry();
    store.Flush();
    out << " then=" << store.AllSaved();
    std::string copy;
    {
      SqlitePrefStore again(folder);
      out << " hearts=" << again.GetSavedInt("StatHeart", 0) << " Scr1=" << again.GetSavedInt("Scr1", 0)
          << " Btr1=" << again.GetSavedInt("Btr1", 0);
    }
    return out.str();
  });
  if (child.report == "no mount namespace" || child.report == "no tmpfs")
    GTEST_SKIP() << "cannot mount a small file system here: " << child.report;
  EXPECT_EQ(child.report, "persistent=1 saved=0 then=1 hearts=1 Scr1=15000 Btr1=3")
      << child.stderrText;
}

}  // namespace
}  // namespace gf
