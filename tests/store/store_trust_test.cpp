// Files and paths that must neither lose progress silently nor hang or
// misdirect the game: tables of another shape, URI-looking folders, links,
// FIFOs, a folder kept locked by another game, a store kept locked during
// play.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/log.h"
#include "platform/player_notice.h"
#include "platform/tr.h"
#include "store/prefs_command.h"
#include "store/sqlite_pref_store.h"
#include "store_test_util.h"

namespace gf {
namespace {

using test::ReadFile;
using test::RunInChild;
using test::TempDir;
using test::WriteFile;

// Writes through plain SQLite rather than through the store, so the store under test meets a file
// it did not create itself. sqlite3_exec runs several statements from one string, which lets a
// case pass a table and its trigger or index together. ASSERT_EQ returns only from this function,
// so a failed open does not end the calling test.
void MakeDatabase(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // SQLite allocates the message and leaves the pointer null on success; sqlite3_free takes
  // either.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class StoreTrust : public testing::Test {
 protected:
  // The notice is kept outside the fixture, so one left by an earlier test would otherwise be
  // taken for one this test caused.
  void SetUp() override {
    Log::SetEnabled(false);
    PlayerNotice::Reset();
  }
  // Must stay the name the store uses inside its folder. sqlite3_open creates a missing file, so
  // with another name Locker would lock an unrelated database and the store would never be held
  // up.
  std::string StorePath() const { return dir / "prefs.sqlite3"; }
  TempDir dir;
};

// The trigger and index cases below append to this table, so the addition is what sets them apart
// from it.
constexpr const char* kGameTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";

// Each shape opens as valid SQLite but spoils the writes in its own way. A TEXT column turns 7
// into '7', a REAL one makes it 7.0, and the check refuses both 7 and 8. The delete trigger lets
// an insert succeed and then empties the table, so an error code alone would not reveal it.
TEST_F(StoreTrust, ATableThatWouldNotKeepWhatIsWrittenIsSetAside) {
  const struct {
    const char* name;
    std::string sql;
  } cases[] = {
      {"text values", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"},
      {"real, strict", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value REAL NOT NULL) STRICT;"},
      {"a check no value passes",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL CHECK(value < 0));"},
      {"a trigger deleting rows", std::string(kGameTable) +
                                      "CREATE TRIGGER t AFTER INSERT ON prefs "
                                      "BEGIN DELETE FROM prefs; END;"},
      {"a trigger refusing writes", std::string(kGameTable) +
                                        "CREATE TRIGGER t BEFORE UPDATE ON prefs "
                                        "BEGIN SELECT RAISE(ABORT, 'no'); END;"},
      {"a unique index on the values",
       std::string(kGameTable) + "CREATE UNIQUE INDEX i ON prefs(value);"},
      {"a unique index on an expression",
       std::string(kGameTable) + "CREATE UNIQUE INDEX i ON prefs(value > 0);"},
      {"a view in its place", "CREATE TABLE t(key TEXT, value INTEGER);"
                              "CREATE VIEW prefs AS SELECT key, value FROM t;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, since the file set aside by one would still lie there for the next.
    TempDir folder;
    const std::string path = folder / "prefs.sqlite3";
    MakeDatabase(path, c.sql);
    {
      SqlitePrefStore store(folder.Path());
      ASSERT_TRUE(store.Persistent());
      EXPECT_FALSE(store.MovedAsidePath().empty());
      // The values are chosen to hit every case. Writing 7 and then 8 to Scr1 covers a new row and
      // a changed one, which the update trigger needs to fire. Scr2 repeats the 8, which a unique
      // index on the values refuses; on value > 0 both rows give 1 and collide as well.
      store.SetInt("Scr1", 7);
      store.SetInt("Scr1", 8);
      store.SetInt("Scr2", 8);
      EXPECT_TRUE(store.AllSaved());
    }
    // The first store is closed by now, so these values come from disk. The empty path shows that
    // the replacement table is accepted and not set aside again at each start.
    SqlitePrefStore again(folder.Path());
    EXPECT_EQ(again.GetInt("Scr1", 0), 8);
    EXPECT_EQ(again.GetInt("Scr2", 0), 8);
    EXPECT_EQ(again.MovedAsidePath(), "");
  }
}

// Read as URIs, these names would lead elsewhere: "file:x" to a file x, "mode=memory" to a
// database that vanishes on closing, and "%20" and "#" to a decoded and shortened path.
TEST_F(StoreTrust, AFolderNamedLikeAnSqliteUriIsAFolder) {
  for (const std::string name : {"file:x", "file:m?mode=memory&x=", "file:a%20b#c"}) {
    SCOPED_TRACE(name);
    // The name has to be relative for "file:" to stand at its very start, and chdir changes the
    // whole process, so it is done in a child.
    const test::ChildResult r = RunInChild([&] {
      if (chdir(dir.Path().c_str()) != 0) return std::string("no chdir");
      {
        SqlitePrefStore store(name);
        store.SetInt("Scr1", 41);
        if (!store.AllSaved()) return std::string("not saved");
      }
      SqlitePrefStore again(name);
      return std::to_string(again.GetInt("Scr1", 0));
    });
    EXPECT_EQ(r.report, "41");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / (name + "/prefs.sqlite3")));
    // This is where "file:x" would have landed as a URI.
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    std::filesystem::remove_all(dir / name);
  }
}

// In each case the store has to fall back to memory: it still answers with the 5 just set, but
// says that nothing will be saved. Nothing may be written through a link.
TEST_F(StoreTrust, AStoreThatIsNotAPlainFileIsNeitherFollowedNorWaitedOn) {
  const std::string outside = dir / "outside";
  const struct {
    const char* name;
    // For the log case the store file itself does not exist; only the name SQLite would use for
    // its write-ahead log is taken.
    const char* file;  // the one made odd
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"symlinked store", "prefs.sqlite3",
       [&](const std::string& p) { ASSERT_EQ(symlink(outside.c_str(), p.c_str()), 0); }},
      {"symlinked log", "prefs.sqlite3-wal",
       [&](const std::string& p) { ASSERT_EQ(symlink(outside.c_str(), p.c_str()), 0); }},
      {"a FIFO", "prefs.sqlite3", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a folder", "prefs.sqlite3", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    // Emptied again for each case, so that bytes written through one link are not blamed on the
    // next case.
    WriteFile(outside, "");
    c.make(folder / c.file);
    const test::ChildResult r = RunInChild([&] {
      alarm(10);  // a FIFO opened for reading would wait for ever
      SqlitePrefStore store(folder.Path());
      store.SetInt("Scr1", 5);
      return std::string(store.Persistent() ? "persistent" : "memory") + " " +
             std::to_string(store.GetInt("Scr1", 0));
    });
    // SIGALRM ends the child without a normal exit, which leaves exitStatus at -1; a hang
    // therefore fails here after ten seconds.
    EXPECT_EQ(r.exitStatus, 0) << "the store hung or crashed";
    EXPECT_EQ(r.report, "memory 5");
    EXPECT_NE(r.stderrText.find("will not be saved"), std::string::npos) << r.stderrText;
    EXPECT_EQ(ReadFile(outside), "") << "a file outside the folder was written";
  }
}

// The store's own reasons reach the player in their language, the path as
// it is; the log keeps them in English.
TEST_F(StoreTrust, TheNoticeGivesTheStoresOwnReasonInThePlayersLanguage) {
  Lang::AddLocaleDir(GEMFALL_BUILD_LOCALE_DIR);
  // The language is shared by the whole process, so the end of the test switches back to English
  // for the tests that follow.
  ASSERT_EQ(Lang::Use("de"), "de");
  const struct {
    const char* name;
    // The folder returned need not exist: in the first case it lies below a regular file, so it
    // cannot be created. In the second the folder is fine and the store's own name is a link to
    // nothing.
    std::function<std::string(const std::string&)> make;  // returns the data folder
    const char* german;
    const char* english;
  } cases[] = {
      {"a file where the folder goes",
       [](const std::string& d) {
         WriteFile(d + "/file", "");
         return d + "/file/gemfall";
       },
       "steht im Weg: Das ist kein Ordner", "is in the way: it is not a folder"},
      {"a linked store",
       [](const std::string& d) {
         // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must
         // return a string.
         EXPECT_EQ(symlink((d + "/elsewhere").c_str(), (d + "/prefs.sqlite3").c_str()), 0);
         return d;
       },
       "ist ein symbolischer Link; er bleibt, wie er ist", "is a symbolic link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    PlayerNotice::Reset();
    // Opening alone has to raise the notice; no value is set.
    SqlitePrefStore store(c.make(folder.Path()));
    const std::optional<std::string> notice = PlayerNotice::Take();
    ASSERT_TRUE(notice.has_value());
    EXPECT_NE(notice->find("Der Fortschritt"), std::string::npos) << *notice;
    EXPECT_NE(notice->find(c.german), std::string::npos) << *notice;
    EXPECT_NE(notice->find(folder.Path()), std::string::npos) << *notice;
    EXPECT_NE(store.WhyNotSaved().find(c.english), std::string::npos) << store.WhyNotSaved();
  }
  Lang::Use("en");
}

TEST_F(StoreTrust, AFolderKeptLockedByAnotherGameIsWaitedOnForABoundedTime) {
  const int fd = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  // flock belongs to the open file description, so a descriptor the store opens for itself in the
  // child conflicts with this one. The lock is held until the close below, after the child has
  // ended, so the wait cannot end by the lock coming free.
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  const test::ChildResult r = RunInChild([&] {
    alarm(20);
    SqlitePrefStore store(dir.Path());
    return std::string(store.Persistent() ? "persistent" : "memory");
  });
  close(fd);
  EXPECT_EQ(r.exitStatus, 0) << "start-up waited for the lock for ever";
  EXPECT_EQ(r.report, "memory");
  EXPECT_NE(r.stderrText.find("locked"), std::string::npos) << r.stderrText;
}

// Add brings the old value into the range first and then adds: -5 becomes 0 and then 1, not -4 cut
// to 0. At INT_MAX it stays put instead of overflowing. Raise with 0 leaves a missing key missing,
// yet replaces -2 with 0.
TEST_F(StoreTrust, CountersAndBestsAreChangedAgainstWhatIsStored) {
  // Each change as the store makes it in SQL, and the same change on the
  // in-memory store, from the same value.
  const struct {
    const char* name;
    // Empty means that the key is absent, which differs from a stored 0; the same holds for the
    // value after the change.
    std::optional<int> before;
    PrefChange change;
    std::optional<int> after;
  } cases[] = {
      {"add to nothing", std::nullopt, PrefChange::Add("k", 1, 0, INT_MAX), 1},
      {"spend the last", 1, PrefChange::Add("k", -1, 0, INT_MAX), 0},
      {"never below the range", 0, PrefChange::Add("k", -1, 0, INT_MAX), 0},
      {"a tampered value is first brought into range", -5, PrefChange::Add("k", 1, 0, INT_MAX), 1},
      {"stops at the top", INT_MAX, PrefChange::Add("k", 1, 0, INT_MAX), INT_MAX},
      {"a higher best", 5000, PrefChange::Raise("k", 8000), 8000},
      {"a lower best", 8000, PrefChange::Raise("k", 5000), 8000},
      {"an equal best", 5000, PrefChange::Raise("k", 5000), 5000},
      {"a best of 0 over nothing writes nothing", std::nullopt, PrefChange::Raise("k", 0),
       std::nullopt},
      {"a best of 0 over a tampered value", -2, PrefChange::Raise("k", 0), 0},
      {"set", 3, PrefChange::Set("k", -9), -9},
      {"delete", 3, PrefChange::Delete("k"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    MemoryPrefStore memory;
    {
      SqlitePrefStore store(folder.Path());
      // With no earlier value the key is left out altogether, so the change meets a missing row.
      if (c.before) {
        store.SetInt("k", *c.before);
        memory.SetInt("k", *c.before);
      }
      store.Apply({c.change});
      memory.Apply({c.change});
    }
    // Opened anew, so the SQL result is read back from disk.
    SqlitePrefStore store(folder.Path());
    // HasKey is asked first because GetInt gives the default 0 for a missing key, which would make
    // "delete" look like "spend the last".
    EXPECT_EQ(store.HasKey("k") ? std::optional<int>(store.GetInt("k", 0)) : std::nullopt, c.after);
    EXPECT_EQ(memory.HasKey("k") ? std::optional<int>(memory.GetInt("k", 0)) : std::nullopt,
              c.after);
  }
}

// Another program holding a write transaction on the store.
class Locker {
 public:
  // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. No busy timeout is
  // set, so if another connection already holds the lock this fails straight away and locked()
  // stays false.
  explicit Locker(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    char* error = nullptr;
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &error);
    locked_ = error == nullptr;
    sqlite3_free(error);
  }
  ~Locker() { Release(); }
  // May be called more than once: the pointer is cleared, so the destructor does nothing after an
  // early release.
  void Release() {
    if (db_) sqlite3_close_v2(db_);  // rolls back
    db_ = nullptr;
  }
  bool locked() const { return locked_; }

 private:
  sqlite3* db_ = nullptr;
  // Tells how the constructor fared; Release does not reset it.
  bool locked_ = false;
};

TEST_F(StoreTrust, WritesToALockedStoreWaitBrieflyAndAreKeptUntilTheNextStart) {
  { SqlitePrefStore(dir.Path()).SetInt("StatHeart", 2); }
  std::string journal;
  std::string journalBytes;
  {
    SqlitePrefStore store(dir.Path());
    // Taken after the store has opened, so it is the writes that meet the lock and not the
    // opening.
    Locker locker(StorePath());
    ASSERT_TRUE(locker.locked());
    const auto begin = std::chrono::steady_clock::now();
    store.Apply({PrefChange::Add("StatHeart", 1, 0, INT_MAX), PrefChange::Raise("Scr1", 900)});
    store.Apply({PrefChange::Set("openLevel", 2)});
    const auto waited = std::chrono::steady_clock::now() - begin;
    // Far from the second a write used to wait for each key.
    EXPECT_LT(waited, std::chrono::milliseconds(400));

    // The game plays on with what it set; what is on disk says otherwise,
    // and the store says where the rest is.
    EXPECT_EQ(store.GetInt("StatHeart", 0), 3);
    // GetInt includes the change still waiting, 2 + 1 = 3, while GetSavedInt reports the 2 on
    // disk.
    EXPECT_EQ(store.GetSavedInt("StatHeart", 0), 2);
    EXPECT_EQ(store.SaveState(), PrefSaveState::kPending);
    journal = store.JournalPath();
    // Copied now because the next start removes the journal; the bytes are put back further down
    // to replay it.
    journalBytes = ReadFile(journal);
    EXPECT_FALSE(journalBytes.empty());
    EXPECT_TRUE(PlayerNotice::Take().has_value()) << "the player was not told";
    // The end of the run cannot write either; the process then dies.
    store.Flush();
    EXPECT_EQ(store.SaveState(), PrefSaveState::kPending);
  }
  {
    // Opening is enough to carry the journal into the database and remove it; no write or flush is
    // needed first.
    SqlitePrefStore next(dir.Path());
    EXPECT_EQ(next.GetInt("StatHeart", 0), 3);
    EXPECT_EQ(next.GetInt("Scr1", 0), 900);
    EXPECT_EQ(next.GetInt("openLevel", 0), 2);
    EXPECT_EQ(next.SaveState(), PrefSaveState::kSaved);
    EXPECT_FALSE(std::filesystem::exists(journal));
  }
  // A kill after the store took the journal but before it was removed, or a
  // second game replaying it: the heart is still counted once.
  WriteFile(journal, journalBytes);
  // The replayed journal holds the same +1 for StatHeart. Applied a second time it would give 4,
  // so 3 shows that the batch was recognised as already done.
  SqlitePrefStore again(dir.Path());
  EXPECT_EQ(again.GetInt("StatHeart", 0), 3);
  EXPECT_FALSE(std::filesystem::exists(journal));
}

TEST_F(StoreTrust, APrefsSetIsDoneOrChangesNothing) {
  { SqlitePrefStore(dir.Path()).SetInt("Scr1", 1); }
  // Opens a store of its own on each call, as a separate run of the command would, and hands back
  // the exit status and the error text.
  auto set = [&](const char* value, std::string* said) {
    SqlitePrefStore store(dir.Path());
    std::ostringstream out, err;
    const int status =
        RunPrefsCommand({PrefsCommand::Action::kSet, "Scr1", value}, store, out, err);
    *said = err.str();
    return status;
  };
  std::string said;
  {
    // Held for longer than the command waits: refused, and nothing is
    // left behind to be written by some later start.
    Locker locker(StorePath());
    ASSERT_TRUE(locker.locked());
    EXPECT_EQ(set("2", &said), kPrefsFailed);
    EXPECT_NE(said.find("nothing was changed"), std::string::npos) << said;
  }
  {
    // The lock is gone here, so a change left waiting would be applied by this opening and show up
    // as 2.
    SqlitePrefStore store(dir.Path());
    EXPECT_EQ(store.GetInt("Scr1", 0), 1);
  }
  // A journal carries ".pending-" in its name, so finding none means that no later start can bring
  // the refused value back.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().filename().string().find(".pending-"), std::string::npos) << e.path();

  // Another game's write of a moment is waited for.
  Locker brief(StorePath());
  ASSERT_TRUE(brief.locked());
  // The command blocks this thread while it waits, so the lock has to be released from another
  // one.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    brief.Release();
  });
  EXPECT_EQ(set("3", &said), kPrefsOk) << said;
  // Joined before `brief` goes out of scope, since the thread uses it by reference and both call
  // Release.
  release.join();
  EXPECT_EQ(SqlitePrefStore(dir.Path()).GetInt("Scr1", 0), 3);
}

TEST_F(StoreTrust, WritesKeptWhileLockedSurviveAKillOfTheGame) {
  { SqlitePrefStore(dir.Path()).SetInt("StatHeart", 2); }
  Locker locker(StorePath());
  ASSERT_TRUE(locker.locked());
  // The game wins, cannot write, and is killed: no flush, no destructor.
  const test::ChildResult r = RunInChild([&]() -> std::string {
    SqlitePrefStore store(dir.Path());
    store.Apply({PrefChange::Add("StatHeart", 1, 0, INT_MAX), PrefChange::Raise("Scr1", 900),
                 PrefChange::Set("openLevel", 2)});
    if (store.SaveState() != PrefSaveState::kPending) return "not pending";
    // SIGKILL cannot be caught, so only what Apply has already put on disk can survive. The body
    // never returns, hence the empty report; "not pending" or "alive" there would tell which step
    // went wrong.
    kill(getpid(), SIGKILL);
    return "alive";
  });
  EXPECT_EQ(r.report, "");
  locker.Release();
  SqlitePrefStore next(dir.Path());
  // The saved values are read, to show that opening moved them into the database and not just into
  // memory.
  EXPECT_EQ(next.GetSavedInt("StatHeart", 0), 3);
  EXPECT_EQ(next.GetSavedInt("Scr1", 0), 900);
  EXPECT_EQ(next.GetSavedInt("openLevel", 0), 2);
  EXPECT_EQ(next.SaveState(), PrefSaveState::kSaved);
}

TEST_F(StoreTrust, AStoreUnlockedDuringPlayGetsWhatWaitedAtTheNextTry) {
  SqlitePrefStore store(dir.Path());
  Locker locker(StorePath());
  store.SetInt("Scr1", 10);
  EXPECT_EQ(store.SaveState(), PrefSaveState::kPending);
  locker.Release();
  // This write is what triggers the retry: it takes the waiting Scr1 along, and the journal is
  // gone once both are stored.
  store.SetInt("Scr2", 20);
  EXPECT_EQ(store.SaveState(), PrefSaveState::kSaved);
  EXPECT_EQ(store.GetSavedInt("Scr1", 0), 10);
  EXPECT_FALSE(std::filesystem::exists(store.JournalPath()));
}

TEST_F(StoreTrust, AJournalThatIsNotOursIsSetAsideAndTheStoreOpens) {
  { SqlitePrefStore(dir.Path()).SetInt("Scr1", 3); }
  const std::string journal = dir / "prefs.sqlite3.pending-1-x.json";
  // Well-formed JSON in the journal's outer shape but with an unknown operation, so it has to be
  // refused for its content and not for failing to parse.
  WriteFile(journal, "{\"gemfallPending\":1,\"batches\":[{\"id\":1,\"changes\":[{\"op\":\"boom\"}]}]}");
  SqlitePrefStore store(dir.Path());
  EXPECT_TRUE(store.Persistent());
  EXPECT_EQ(store.GetInt("Scr1", 0), 3);
  // Checks only that the journal has left its name, so that the next start does not meet it again;
  // Scr1 keeps its 3.
  EXPECT_FALSE(std::filesystem::exists(journal));
}

}  // namespace
}  // namespace gf
