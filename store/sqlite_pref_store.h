#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pref_store.h"
#include "store/pending_journal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gf {

// The player's progress in one SQLite file, prefs.sqlite3 in the data folder.
// Each Apply is one transaction (WAL, synchronous=FULL): a crash or kill
// leaves all of its changes or none. Counters and bests are changed by SQL
// against the stored value, so games running at once lose nothing.
//
// The store never fails in a way the game sees, and never blocks a frame
// for long:
// - a file that is not a database, fails its integrity check, or holds a
//   table of another shape (or triggers) is moved aside (with its -wal and
//   -shm) under a time-stamped name, a fresh store starts and the player is
//   told once;
// - a folder that cannot be created, written or locked in time, or a store
//   that is a symbolic link or not a regular file, means playing without
//   saving, saying so; whatever could still be read from a usable file is
//   shown;
// - a write that fails (another process holding the lock, disk full) waits
//   at most kPlayBusyMs; its changes are kept in order, in memory and in a
//   journal beside the store, written again at the next chance (Retry,
//   Flush, the next write) and at the latest by the next start, once only.
class SqlitePrefStore final : public PrefStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite3";
  // Journals are kFileName + ".pending-" + a name of the process's own +
  // ".json".
  static constexpr std::string_view kJournalInfix = ".pending-";
  // How long a write made during play waits for another game's.
  static constexpr int kPlayBusyMs = 20;
  // How long opening the store, the end of the run and the prefs command wait.
  static constexpr int kBusyTimeoutMs = 1000;
  static constexpr int kFlushBusyMs = 2000;
  // How long opening waits for another game to finish opening the same folder.
  static constexpr int kFolderLockMs = 3000;

  explicit SqlitePrefStore(const std::string& dataDir);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) override;
  bool HasKey(std::string_view key) override;
  void Apply(const PrefChanges& changes) override;
  int GetSavedInt(std::string_view key, int defaultValue) override;
  PrefSaveState SaveState() const override;
  void Retry() override;
  void Flush() override;

  // Every stored key with its value (changes still waiting included),
  // sorted by key.
  std::vector<std::pair<std::string, int>> Entries();
  // Erases every key. False when the file could not be changed.
  bool DeleteAll();
  // Writes `changes` into the file at once, waiting at most `busyMs` for
  // another game, or keeps nothing of them: for a command that must either
  // be done or say it was not. What waited to be written before goes first;
  // when it cannot, `changes` are not tried. False, with LastError(), when
  // nothing was changed.
  bool ApplyNow(const PrefChanges& changes, int busyMs);
  const std::string& LastError() const { return lastError_; }

  // True while backed by the file; false when playing without saving.
  bool Persistent() const { return db_ != nullptr; }
  // False when a file of progress is there but could not be read (a link,
  // a FIFO, a folder kept locked, a damaged read-only file): what is shown
  // then is the defaults, not what is stored. Why, in WhyNotSaved().
  bool ShowsWhatIsStored() const { return Persistent() || !unread_; }
  const std::string& WhyNotSaved() const { return whyNotSaved_; }
  // True when every value set so far is in the file.
  bool AllSaved() const { return Persistent() && pending_.empty(); }
  const std::string& Path() const { return path_; }
  // This process's journal of changes not yet written.
  const std::string& JournalPath() const { return journal_; }
  // Where a damaged file was moved this run; empty when none was.
  const std::string& MovedAsidePath() const { return movedAside_; }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
  enum class OpenResult { kOk, kDamaged, kUnusable };

  void Open(const std::string& dataDir);
  // `*shown`: the reason in the player's language, where it is the game's own.
  OpenResult TryOpen(std::string* why, std::string* shown);
  int PrepareStatements(sqlite3* db);
  bool MoveAside();
  // `why` goes to the log; the player's notice shows `shown` where it is set.
  void FallBackToMemory(std::string_view cause, const std::string& why,
                        const std::string& shown = {});
  // Reads what the file holds into readOnly_, without writing or locking
  // it (`shared`: through SQLite's locks and log, for a file another game
  // may be writing). False when nothing could be read.
  bool ImportReadOnly(bool shared = false);
  void ReplayJournals(const std::string& dataDir);
  // From the file (or, without one, what was read from it); nullopt when
  // absent or unreadable.
  std::optional<int> Read(std::string_view key);
  std::optional<int> Effective(std::string_view key);
  int WriteBatch(const PendingBatch& batch);
  int Step(const PrefChange& change);
  // Writes what waits, in order, each waiting at most `busyMs`; keeps the
  // journal in step. True when nothing waits any more.
  bool Drain(int busyMs);
  void TellWriteFailure(int rc);

  std::string path_;
  std::string journal_;
  std::string movedAside_;
  std::unique_ptr<sqlite3, DbCloser> db_;
  Stmt get_;
  Stmt set_;
  Stmt add_;
  Stmt raise_;
  Stmt delete_;
  Stmt list_;
  // Without a file: what could be read from it.
  std::map<std::string, int, std::less<>> readOnly_;
  // Changes not (yet) in the file, oldest first: everything when not
  // persistent, else what failed to be written.
  std::deque<PendingBatch> pending_;
  // The journal on disk holds exactly pending_.
  bool journalInStep_ = true;
  bool journalOnDisk_ = false;
  bool failing_ = false;
  bool unread_ = false;
  std::string whyNotSaved_;
  std::string lastError_;
  std::chrono::steady_clock::time_point lastRetry_{};
};

}  // namespace gf
