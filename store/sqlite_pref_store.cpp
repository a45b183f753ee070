#include "store/sqlite_pref_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <thread>

#include "platform/log.h"
#include "platform/player_notice.h"
#include "platform/tr.h"
#include "store/data_dir.h"
#include "store/sqlite_helpers.h"

namespace gf {
namespace {

using namespace sqlite_helpers;

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// Why `path` is not to be opened as a store file: a symbolic link (writing
// through it would change a file elsewhere), a FIFO (opening it waits for
// ever), a device or a folder. Empty for a regular file or none. `*shown`
// gets the player's notice for it, that it is left alone, in their language.
std::string NotAPlainFile(const std::string& path, std::string* shown = nullptr) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  const char* said = " is not a regular file";
  const char* told = TrNoop("%s is not a regular file; it is left as it is");
  if (S_ISLNK(st.st_mode)) {
    said = " is a symbolic link";
    told = TrNoop("%s is a symbolic link; it is left as it is");
  } else if (S_ISFIFO(st.st_mode)) {
    said = " is a FIFO, not a file";
    told = TrNoop("%s is a FIFO, not a file; it is left as it is");
  } else if (S_ISDIR(st.st_mode)) {
    said = " is a folder, not a file";
    told = TrNoop("%s is a folder, not a file; it is left as it is");
  }
  if (shown) *shown = TrWithPath(told, path);
  return path + said;
}

// Held while the store is opened. Two games started on the same damaged file
// would otherwise both move it aside, the second one taking away the fresh
// store the first had just made. Waits at most `ms` for another game.
class DirLock {
 public:
  DirLock(const std::string& dir, int ms)
      : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // A folder that cannot be opened cannot be locked either; the store
    // finds out what else is wrong with it.
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) ||
          std::chrono::steady_clock::now() >= deadline) {
        held_ = errno != EWOULDBLOCK;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~DirLock() {
    if (fd_ >= 0) close(fd_);
  }
  DirLock(const DirLock&) = delete;
  DirLock& operator=(const DirLock&) = delete;
  // False when another process kept it for the whole wait.
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = true;
};

// A (key, value) row of the prefs table, or false for a row no game version
// could have written (NULL key, a value that is not a 32-bit integer).
bool RowEntry(sqlite3_stmt* stmt, std::string* key, int* value) {
  const unsigned char* text = sqlite3_column_text(stmt, 0);
  if (!text || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return false;
  const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
  if (v < INT_MIN || v > INT_MAX) return false;
  key->assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 0));
  *value = static_cast<int>(v);
  return true;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

uint64_t NewId() {
  static std::mt19937_64 gen{std::random_device{}() ^
                             (static_cast<uint64_t>(getpid()) << 32) ^
                             static_cast<uint64_t>(std::time(nullptr))};
  // Ids go into an INTEGER column, which is signed.
  return gen() >> 1;
}

std::string Hex(uint64_t n) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(n));
  return buf;
}

void LogError(const std::string& message) {
  Log::Error("<color=red>" + message + "</color>");
}

// The player's words for a write that failed with `rc`, and the cause it is
// told under (once per run).
std::pair<const char*, const char*> WriteTrouble(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {"store-busy", TrNoop("another program is holding the file.")};
    case SQLITE_FULL:
      return {"store-full", TrNoop("the disk is full.")};
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      return {"store-read-only", TrNoop("the file cannot be written.")};
    default:
      return {"store-write", TrNoop("the file cannot be written.")};
  }
}

void BindKey(sqlite3_stmt* s, std::string_view key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

int StepOnce(sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

}  // namespace

void SqlitePrefStore::DbCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}
void SqlitePrefStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

SqlitePrefStore::SqlitePrefStore(const std::string& dataDir) {
  Open(dataDir);
}
SqlitePrefStore::~SqlitePrefStore() = default;

void SqlitePrefStore::Open(const std::string& dataDir) {
  if (!dataDir.empty()) path_ = dataDir + "/" + std::string(kFileName);
  std::string why, shown;
  if (!EnsureDataDir(dataDir, &why, &shown)) {
    FallBackToMemory("store-folder", why, shown);
    return;
  }
  journal_ = path_ + std::string(kJournalInfix) + std::to_string(getpid()) + "-" + Hex(NewId()) +
             ".json";
  DirLock lock(dataDir, kFolderLockMs);
  if (!lock.held()) {
    FallBackToMemory("store-folder-lock",
                     "another game has kept " + dataDir + " locked for " +
                         std::to_string(kFolderLockMs / 1000) + " s",
                     ReplacePath(WithNumber(Tr("another game has kept %s locked for %d s"),
                                            kFolderLockMs / 1000),
                                 dataDir));
    // What is stored is still shown: the map as the player left it, not an
    // empty one that looks like lost progress.
    bool plain = true;
    for (const char* suffix : {"", "-wal", "-shm"})
      plain = plain && NotAPlainFile(path_ + suffix).empty();
    if (plain) ImportReadOnly(/*shared=*/true);
    return;
  }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (std::string bad = NotAPlainFile(path_ + suffix, &shown); !bad.empty()) {
      FallBackToMemory("store-not-a-file", bad + "; it is left as it is", shown);
      return;
    }
  }
  // A log without its main file is what a kill in the middle of MoveAside
  // leaves: the damaged store's last commits, which a fresh store would
  // either replay as its own or overwrite. It goes aside after the rest.
  OpenResult result = OpenResult::kDamaged;
  if (!Exists(path_) && Exists(path_ + "-wal"))
    why = "its write-ahead log was left behind without it";
  else
    result = TryOpen(&why, &shown);
  if (result == OpenResult::kDamaged) {
    LogError("prefs: " + path_ + " is damaged: " + why);
    if (!MoveAside()) {
      FallBackToMemory(
          "store-damaged", "the damaged file " + path_ + " could not be moved aside",
          TrWithPath(TrNoop("the damaged file %s could not be moved aside"), path_));
      return;
    }
    Log::Notice("Your saved progress could not be read. The damaged file was moved to " +
                movedAside_ + " and the game starts afresh.");
    result = TryOpen(&why, &shown);
    if (result != OpenResult::kOk) {
      FallBackToMemory("store-unusable", why, shown);
      return;
    }
  }
  if (result == OpenResult::kUnusable) {
    FallBackToMemory("store-unusable", why, shown);
    ImportReadOnly();
    return;
  }
  ReplayJournals(dataDir);
}

SqlitePrefStore::OpenResult SqlitePrefStore::TryOpen(std::string* why, std::string* shown) {
  shown->clear();
  sqlite3* raw = nullptr;
  // Never read as a URI of the caller's (a folder named "file:x?mode=memory"
  // is a folder), and never through a symbolic link.
  int rc = sqlite3_open_v2(
      FileUri(path_).c_str(), &raw,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  auto fail = [&](const std::string& what, int code) {
    const int primary = code & 0xff;
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM)
      *why = path_ + " cannot be written (" + ErrorText(raw, code) + ")";
    else
      *why = what + " " + path_ + ": " + ErrorText(raw, code);
    return IsDamage(code) ? OpenResult::kDamaged : OpenResult::kUnusable;
  };
  if (rc != SQLITE_OK) return fail("cannot open", rc);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Until the file has passed its checks, closing it must not fold a -wal
  // into it (and delete the -wal): a damaged set is to be moved aside as it
  // was found.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(raw, "main") == 1) {
    *why = path_ + " is read-only";
    *shown = TrWithPath(TrNoop("%s is read-only"), path_);
    return OpenResult::kUnusable;
  }

  // Nothing is written before the checks. A file that is not a database
  // opens fine and fails its first statement; a truncated one can read
  // without any error and only the check's text tells. The full check, not
  // the quick one: a store is a few pages, and only the full check compares
  // the key index, on which every read and write relies, with the table.
  std::string check;
  if ((rc = RunSql(raw, "PRAGMA integrity_check", &check)) != SQLITE_OK) {
    // The first read reports some damage as something else: a header it
    // cannot make sense of as "unsupported file format", a record claiming
    // gigabytes as "out of memory" or "string or blob too big". Taken for
    // trouble of the moment, such a file would leave the player without
    // saving at every start; set aside, it loses nothing.
    const int primary = rc & 0xff;
    if (primary == SQLITE_ERROR || primary == SQLITE_NOMEM || primary == SQLITE_TOOBIG) {
      *why = "cannot read " + path_ + ": " + ErrorText(raw, rc);
      return OpenResult::kDamaged;
    }
    return fail("cannot read", rc);
  }
  if (check != "ok") {
    *why = "the integrity check of " + path_ + " says: " + check;
    return OpenResult::kDamaged;
  }
  // Writable before its header was read, refused after: the header names a
  // file format newer than any this game writes, or is damaged there.
  if (sqlite3_db_readonly(raw, "main") == 1) {
    *why = "the header of " + path_ + " allows no writes";
    return OpenResult::kDamaged;
  }
  // A prefs table of another shape, or a trigger: somebody else's file at
  // our path, which would take writes and keep nothing. Kept, aside, rather
  // than played on without saving.
  if (std::string problem = SchemaProblem(raw, &rc); !problem.empty()) {
    if (rc != SQLITE_OK && !IsDamage(rc)) return fail("cannot read", rc);
    *why = path_ + " is not a progress store: " + problem;
    return OpenResult::kDamaged;
  }
  std::string tables;
  if ((rc = RunSql(raw, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &tables)) !=
      SQLITE_OK)
    return fail("cannot read", rc);
  const bool hadTable = tables != "0";

  std::string mode;
  if ((rc = RunSql(raw, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
    return fail("cannot set up", rc);
  if (mode != "wal") Log::Debug("prefs: journal mode stays " + mode);
  if ((rc = RunSql(raw, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail("cannot set up", rc);
  if (!hadTable && (rc = RunSql(raw, CreateIfMissing(kCreatePrefs).c_str())) != SQLITE_OK)
    return fail("cannot write to", rc);
  if ((rc = PrepareStatements(raw)) != SQLITE_OK) return fail("cannot use", rc);

  // A value written must read back. Tried inside a savepoint that is rolled
  // back, so the file is as it was; another game holding the lock only
  // means the try is skipped (the checks above stand).
  const char* probe = "\x01probe";
  if ((rc = RunSql(raw, "SAVEPOINT probe")) == SQLITE_OK) {
    std::string back;
    sqlite3_bind_text(set_.get(), 1, probe, -1, SQLITE_STATIC);
    sqlite3_bind_int(set_.get(), 2, 271828);
    rc = StepOnce(set_.get());
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(get_.get(), 1, probe, -1, SQLITE_STATIC);
      if (sqlite3_step(get_.get()) == SQLITE_ROW &&
          sqlite3_column_type(get_.get(), 0) == SQLITE_INTEGER)
        back = std::to_string(sqlite3_column_int64(get_.get(), 0));
      sqlite3_reset(get_.get());
      sqlite3_clear_bindings(get_.get());
    }
    const std::string probeError = rc == SQLITE_OK ? std::string() : ErrorText(raw, rc);
    // The whole transaction the savepoint opened, not a release: releasing
    // it commits, which can fail (a full disk) and leave the transaction
    // open, and every later write would then fail to begin.
    RunSql(raw, "ROLLBACK");
    const int primary = rc & 0xff;
    if (rc == SQLITE_OK && back != "271828") {
      *why = path_ + " does not keep what is written to it";
      for (Stmt* s : {&get_, &set_, &add_, &raise_, &delete_, &list_}) s->reset();
      return OpenResult::kDamaged;
    }
    if (rc != SQLITE_OK && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
      for (Stmt* s : {&get_, &set_, &add_, &raise_, &delete_, &list_}) s->reset();
      *why = "cannot write to " + path_ + ": " + probeError;
      return IsDamage(rc) ? OpenResult::kDamaged : OpenResult::kUnusable;
    }
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  db_ = std::move(db);
  return OpenResult::kOk;
}

int SqlitePrefStore::PrepareStatements(sqlite3* db) {
  struct Wanted {
    Stmt* stmt;
    const char* sql;
  };
  const Wanted wanted[] = {
      {&get_, "SELECT value FROM prefs WHERE key = ?1"},
      {&set_,
       "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      // The stored value brought into [lo, hi] first, as the game reads it.
      {&add_,
       "INSERT INTO prefs(key, value) VALUES(?1, min(max(min(max(0, ?3), ?4) + ?2, ?3), ?4)) "
       "ON CONFLICT(key) DO UPDATE SET value = min(max(min(max(value, ?3), ?4) + ?2, ?3), ?4)"},
      // Strictly higher only; an absent key counts as 0.
      {&raise_,
       "INSERT INTO prefs(key, value) SELECT ?1, ?2 "
       "WHERE ?2 > 0 OR EXISTS(SELECT 1 FROM prefs WHERE key = ?1) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value WHERE excluded.value > value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&list_, "SELECT key, value FROM prefs ORDER BY key"},
  };
  for (const Wanted& w : wanted) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, w.sql, -1, &stmt, nullptr);
    w.stmt->reset(stmt);
    if (rc != SQLITE_OK) {
      for (const Wanted& u : wanted) u.stmt->reset();
      return rc;
    }
  }
  return SQLITE_OK;
}

bool SqlitePrefStore::MoveAside() {
  const std::string base = path_ + ".damaged-" + Timestamp();
  std::string target = base;
  for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n)
    target = base + "-" + std::to_string(n);
  // The three go together: a -wal left behind holds pages of the damaged file
  // and would be replayed into the fresh one. Renamed with the same suffix
  // they still open as one database for whoever looks into them later.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string from = path_ + suffix;
    if (!Exists(from)) continue;
    if (std::rename(from.c_str(), (target + suffix).c_str()) != 0) {
      LogError("prefs: cannot move " + from + " aside: " + std::strerror(errno));
      return false;
    }
  }
  movedAside_ = target;
  return true;
}

void SqlitePrefStore::FallBackToMemory(std::string_view cause, const std::string& why,
                                       const std::string& shown) {
  for (Stmt* s : {&get_, &set_, &add_, &raise_, &delete_, &list_}) s->reset();
  db_.reset();
  unread_ = !path_.empty() && Exists(path_);
  whyNotSaved_ = why;
  Log::Notice("Progress will not be saved this session: " + why + ".");
  PlayerNotice::Post(cause, std::string(Tr("Progress cannot be saved this time:")) + "\n" +
                                (shown.empty() ? why : shown));
}

bool SqlitePrefStore::ImportReadOnly(bool shared) {
  if (path_.empty() || !Exists(path_) || !NotAPlainFile(path_).empty()) return false;
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2((shared ? FileUri(path_) : FileUri(path_, "immutable=1")).c_str(), &raw,
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  if (rc == SQLITE_OK) sqlite3_busy_timeout(raw, kPlayBusyMs);
  std::string check;
  if (rc != SQLITE_OK || RunSql(raw, "PRAGMA quick_check", &check) != SQLITE_OK || check != "ok")
    return false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(raw, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK)
    return false;
  std::map<std::string, int, std::less<>> read;
  std::string key;
  int value = 0;
  int step;
  while ((step = sqlite3_step(stmt)) == SQLITE_ROW)
    if (RowEntry(stmt, &key, &value)) read[key] = value;
  sqlite3_finalize(stmt);
  if (step != SQLITE_DONE) return false;
  readOnly_ = std::move(read);
  unread_ = false;
  Log::Debug("prefs: showing " + std::to_string(readOnly_.size()) + " values read from " + path_);
  return true;
}

void SqlitePrefStore::ReplayJournals(const std::string& dataDir) {
  const std::string prefix = std::string(kFileName) + std::string(kJournalInfix);
  std::vector<std::string> found;
  if (DIR* d = opendir(dataDir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.rfind(prefix, 0) == 0 && name.size() > 5 &&
          name.compare(name.size() - 5, 5, ".json") == 0)
        found.push_back(dataDir + "/" + name);
    }
    closedir(d);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> adopted;
  for (const std::string& path : found) {
    std::string why;
    auto batches = ReadJournal(path, &why);
    if (!batches) {
      const std::string aside = path + ".damaged-" + Timestamp();
      std::rename(path.c_str(), aside.c_str());
      LogError("prefs: " + path + " " + why);
      Log::Notice("Progress kept aside in " + path + " " + why + "; the file was moved to " +
                  aside + ".");
      continue;
    }
    for (PendingBatch& b : *batches) pending_.push_back(std::move(b));
    adopted.push_back(path);
  }
  if (adopted.empty()) return;
  journalInStep_ = false;
  Drain(kBusyTimeoutMs);
  // Written, or kept in this process's own journal: the old ones can go.
  if (pending_.empty() || journalInStep_)
    for (const std::string& path : adopted) RemoveJournal(path);
  Log::Debug("prefs: replayed " + std::to_string(adopted.size()) + " journal(s)");
}

std::optional<int> SqlitePrefStore::Read(std::string_view key) {
  if (!Persistent()) {
    if (auto it = readOnly_.find(key); it != readOnly_.end()) return it->second;
    return std::nullopt;
  }
  sqlite3_stmt* s = get_.get();
  BindKey(s, key);
  std::optional<int> result;
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    const sqlite3_int64 v = sqlite3_column_int64(s, 0);
    if (sqlite3_column_type(s, 0) == SQLITE_INTEGER && v >= INT_MIN && v <= INT_MAX)
      result = static_cast<int>(v);
    else
      LogError("prefs: the value of " + std::string(key) + " is not a 32-bit integer");
  } else if (rc != SQLITE_DONE) {
    LogError("prefs: reading " + std::string(key) + " failed: " + ErrorText(db_.get(), rc));
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return result;
}

std::optional<int> SqlitePrefStore::Effective(std::string_view key) {
  std::optional<int> value = Read(key);
  for (const PendingBatch& b : pending_) {
    for (const PrefChange& c : b.changes) {
      if (c.key != key) continue;
      int out = 0;
      switch (c.ApplyTo(value ? &*value : nullptr, out)) {
        case PrefChange::Effect::kWrite:
          value = out;
          break;
        case PrefChange::Effect::kErase:
          value.reset();
          break;
        case PrefChange::Effect::kKeep:
          break;
      }
    }
  }
  return value;
}

int SqlitePrefStore::Step(const PrefChange& c) {
  sqlite3_stmt* s = nullptr;
  switch (c.op) {
    case PrefChange::Op::kSet:
      s = set_.get();
      break;
    case PrefChange::Op::kAdd:
      s = add_.get();
      sqlite3_bind_int(s, 3, c.lo);
      sqlite3_bind_int(s, 4, c.hi);
      break;
    case PrefChange::Op::kRaise:
      s = raise_.get();
      break;
    case PrefChange::Op::kDelete:
      s = delete_.get();
      break;
  }
  BindKey(s, c.key);
  if (c.op != PrefChange::Op::kDelete) sqlite3_bind_int(s, 2, c.value);
  return StepOnce(s);
}

int SqlitePrefStore::WriteBatch(const PendingBatch& batch) {
  sqlite3* db = db_.get();
  // A transaction some failure left open (a commit that could not be
  // written) would make every later write fail to begin.
  if (!sqlite3_get_autocommit(db)) RunSql(db, "ROLLBACK");
  int rc = RunSql(db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) {
    lastError_ = ErrorText(db, rc);
    return rc;
  }
  auto fail = [&](int code) {
    lastError_ = ErrorText(db, code);
    RunSql(db, "ROLLBACK");
    return code;
  };
  const auto id = static_cast<sqlite3_int64>(batch.id);
  // A batch that has been in a journal may have been written already, by
  // this process before a kill or by another that replayed the journal.
  if (batch.journaled) {
    if ((rc = RunSql(db, CreateIfMissing(kCreateWritten).c_str())) != SQLITE_OK) return fail(rc);
    std::string seen;
    const std::string ask = "SELECT count(*) FROM written_batches WHERE id = " + std::to_string(id);
    if ((rc = RunSql(db, ask.c_str(), &seen)) != SQLITE_OK) return fail(rc);
    if (seen != "0") {
      if ((rc = RunSql(db, "COMMIT")) != SQLITE_OK) return fail(rc);
      return SQLITE_OK;
    }
  }
  for (const PrefChange& c : batch.changes)
    if ((rc = Step(c)) != SQLITE_OK) return fail(rc);
  if (batch.journaled) {
    const std::string mark = "INSERT INTO written_batches(id) VALUES(" + std::to_string(id) + ")";
    if ((rc = RunSql(db, mark.c_str())) != SQLITE_OK) return fail(rc);
  }
  if ((rc = RunSql(db, "COMMIT")) != SQLITE_OK) return fail(rc);
  return SQLITE_OK;
}

bool SqlitePrefStore::Drain(int busyMs) {
  if (!Persistent()) return pending_.empty();
  sqlite3_busy_timeout(db_.get(), busyMs);
  int failed = SQLITE_OK;
  while (!pending_.empty()) {
    if ((failed = WriteBatch(pending_.front())) != SQLITE_OK) break;
    pending_.pop_front();
    journalInStep_ = false;
  }
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  if (pending_.empty()) {
    if (journalOnDisk_) RemoveJournal(journal_);
    journalOnDisk_ = false;
    journalInStep_ = true;
    if (failing_) {
      failing_ = false;
      Log::Notice("Progress is being saved again.");
    }
    return true;
  }
  if (!journalInStep_) {
    std::string why;
    std::vector<PendingBatch> all(pending_.begin(), pending_.end());
    if (WriteJournal(journal_, all, &why)) {
      for (PendingBatch& b : pending_) b.journaled = true;
      journalInStep_ = journalOnDisk_ = true;
    } else {
      LogError("prefs: " + why);
    }
  }
  if (failed != SQLITE_OK) TellWriteFailure(failed);
  return false;
}

void SqlitePrefStore::TellWriteFailure(int rc) {
  LogError("prefs: writing failed: " + lastError_);
  if (failing_) return;
  failing_ = true;
  const auto [cause, words] = WriteTrouble(rc);
  if (journalInStep_) {
    Log::Notice("Progress could not be saved (" + lastError_ + "). It is kept in " + journal_ +
                " and saved as soon as that works again, at the latest at the next start.");
    PlayerNotice::Post(cause, std::string(Tr("Progress could not be saved:")) + " " + Tr(words) +
                                  "\n" + Tr("It is kept and saved later."));
  } else {
    Log::Notice("Progress could not be saved (" + lastError_ +
                ") nor kept aside; it is lost when the game ends unless saving works again "
                "before.");
    PlayerNotice::Post(cause, std::string(Tr("Progress could not be saved:")) + " " + Tr(words) +
                                  "\n" + Tr("It is lost if the game ends now."));
  }
}

int SqlitePrefStore::GetInt(std::string_view key, int defaultValue) {
  return Effective(key).value_or(defaultValue);
}

bool SqlitePrefStore::HasKey(std::string_view key) {
  return Effective(key).has_value();
}

int SqlitePrefStore::GetSavedInt(std::string_view key, int defaultValue) {
  return Read(key).value_or(defaultValue);
}

PrefSaveState SqlitePrefStore::SaveState() const {
  if (!Persistent()) return PrefSaveState::kUnsaved;
  if (pending_.empty()) return PrefSaveState::kSaved;
  return journalInStep_ ? PrefSaveState::kPending : PrefSaveState::kUnsaved;
}

void SqlitePrefStore::Apply(const PrefChanges& changes) {
  if (changes.empty()) return;
  pending_.push_back({NewId(), changes, false});
  journalInStep_ = false;
  if (Persistent()) Drain(kPlayBusyMs);
}

void SqlitePrefStore::Retry() {
  if (pending_.empty() || !Persistent()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastRetry_ < std::chrono::seconds(1)) return;
  lastRetry_ = now;
  Drain(0);
}

void SqlitePrefStore::Flush() {
  if (!Persistent() || pending_.empty()) return;
  if (Drain(kFlushBusyMs)) return;
  if (journalInStep_)
    Log::Notice("Progress not saved yet is kept in " + journal_ + " and saved at the next start.");
  else
    Log::Notice("Progress not saved yet could not be kept aside and is lost.");
}

std::vector<std::pair<std::string, int>> SqlitePrefStore::Entries() {
  std::map<std::string, int> all;
  if (Persistent()) {
    sqlite3_stmt* s = list_.get();
    std::string key;
    int value = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
      if (RowEntry(s, &key, &value)) all[key] = value;
    if (rc != SQLITE_DONE) LogError("prefs: listing failed: " + ErrorText(db_.get(), rc));
    sqlite3_reset(s);
  } else {
    all.insert(readOnly_.begin(), readOnly_.end());
  }
  for (const PendingBatch& b : pending_) {
    for (const PrefChange& c : b.changes) {
      auto it = all.find(c.key);
      int out = 0;
      switch (c.ApplyTo(it == all.end() ? nullptr : &it->second, out)) {
        case PrefChange::Effect::kWrite:
          all[c.key] = out;
          break;
        case PrefChange::Effect::kErase:
          if (it != all.end()) all.erase(it);
          break;
        case PrefChange::Effect::kKeep:
          break;
      }
    }
  }
  return {all.begin(), all.end()};
}

bool SqlitePrefStore::ApplyNow(const PrefChanges& changes, int busyMs) {
  if (!Persistent()) {
    lastError_ = "progress is not being saved this session";
    return false;
  }
  if (!Drain(busyMs)) return false;
  sqlite3_busy_timeout(db_.get(), busyMs);
  const int rc = WriteBatch({NewId(), changes, false});
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  if (rc != SQLITE_OK) LogError("prefs: writing failed: " + lastError_);
  return rc == SQLITE_OK;
}

bool SqlitePrefStore::DeleteAll() {
  if (!Persistent()) {
    pending_.clear();
    readOnly_.clear();
    return false;
  }
  if (const int rc = RunSql(db_.get(), "DELETE FROM prefs"); rc != SQLITE_OK) {
    LogError("prefs: erasing failed: " + ErrorText(db_.get(), rc));
    return false;
  }
  pending_.clear();
  if (journalOnDisk_) RemoveJournal(journal_);
  journalOnDisk_ = false;
  journalInStep_ = true;
  failing_ = false;
  return true;
}

}  // namespace gf
