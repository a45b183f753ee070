#include "store/sqlite_pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/log.h"
#include "store/data_dir.h"

namespace gf {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// Held while the store is opened. Two games started on the same damaged file
// would otherwise both move it aside, the second one taking away the fresh
// store the first had just made.
class DirLock {
 public:
  explicit DirLock(const std::string& dir)
      : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~DirLock() {
    if (fd_ >= 0) close(fd_);
  }
  DirLock(const DirLock&) = delete;
  DirLock& operator=(const DirLock&) = delete;

 private:
  int fd_;
};

// Only these mean the bytes themselves are bad. Anything else (busy, no
// permission, no space) says nothing about the file and must never get it
// moved aside.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs every step of `sql`; the first column of the first row goes to
// `*firstValue`.
int RunSql(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (first && firstValue) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      *firstValue = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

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

// Opening a file immutable reads it without creating -wal or -shm, which a
// folder we cannot write to would refuse.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
      uri += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    }
  }
  return uri + "?immutable=1";
}

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (const int err = db ? sqlite3_system_errno(db) : 0; err != 0)
    text += std::string(" (") + std::strerror(err) + ")";
  return text;
}

void LogError(const std::string& message) {
  Log::Error("<color=red>" + message + "</color>");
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
  std::string why;
  if (!EnsureDataDir(dataDir, &why)) {
    FallBackToMemory(why);
    return;
  }
  path_ = dataDir + "/" + std::string(kFileName);
  DirLock lock(dataDir);
  // A log without its main file is what a kill in the middle of MoveAside
  // leaves: the damaged store's last commits, which a fresh store would
  // either replay as its own or overwrite. It goes aside after the rest.
  OpenResult result = OpenResult::kDamaged;
  if (!Exists(path_) && Exists(path_ + "-wal"))
    why = "its write-ahead log was left behind without it";
  else
    result = TryOpen(&why);
  if (result == OpenResult::kDamaged) {
    LogError("prefs: " + path_ + " is damaged: " + why);
    if (!MoveAside()) {
      FallBackToMemory("the damaged file " + path_ + " could not be moved aside");
      return;
    }
    Log::Notice("Your saved progress could not be read. The damaged file was moved to " +
                movedAside_ + " and the game starts afresh.");
    result = TryOpen(&why);
    if (result != OpenResult::kOk) {
      FallBackToMemory(why);
      return;
    }
  }
  if (result == OpenResult::kUnusable) {
    FallBackToMemory(why);
    ImportReadOnly();
  }
}

SqlitePrefStore::OpenResult SqlitePrefStore::TryOpen(std::string* why) {
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
  std::string tables;
  if ((rc = RunSql(raw, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &tables)) !=
      SQLITE_OK)
    return fail("cannot read", rc);
  const bool hadTable = tables != "0";
  if (hadTable && (rc = PrepareStatements(raw)) != SQLITE_OK) {
    // A prefs table of another shape: somebody else's file at our path. Keep
    // it, aside, rather than play on without saving.
    if ((rc & 0xff) != SQLITE_ERROR) return fail("cannot use", rc);
    *why = path_ + " is not a progress store: " + ErrorText(raw, rc);
    return OpenResult::kDamaged;
  }

  std::string mode;
  if ((rc = RunSql(raw, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
    return fail("cannot set up", rc);
  if (mode != "wal") Log::Debug("prefs: journal mode stays " + mode);
  if ((rc = RunSql(raw, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail("cannot set up", rc);
  if (!hadTable) {
    if ((rc = RunSql(raw,
                     "CREATE TABLE IF NOT EXISTS prefs("
                     "key TEXT PRIMARY KEY, value INTEGER NOT NULL)")) != SQLITE_OK)
      return fail("cannot write to", rc);
    if ((rc = PrepareStatements(raw)) != SQLITE_OK) return fail("cannot use", rc);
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

void SqlitePrefStore::FallBackToMemory(const std::string& why) {
  for (Stmt* s : {&get_, &set_, &delete_, &list_}) s->reset();
  db_.reset();
  Log::Notice("Progress will not be saved this session: " + why + ".");
}

void SqlitePrefStore::ImportReadOnly() {
  if (path_.empty() || !Exists(path_)) return;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(ImmutableUri(path_).c_str(), &raw,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  std::string check;
  if (rc != SQLITE_OK || RunSql(raw, "PRAGMA quick_check", &check) != SQLITE_OK || check != "ok")
    return;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(raw, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK)
    return;
  std::string key;
  int value = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW)
    if (RowEntry(stmt, &key, &value)) memory_[key] = value;
  sqlite3_finalize(stmt);
  Log::Debug("prefs: showing " + std::to_string(memory_.size()) + " values read from " + path_);
}

std::optional<int> SqlitePrefStore::Read(std::string_view key) {
  sqlite3_stmt* s = get_.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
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

bool SqlitePrefStore::Write(std::string_view key, std::optional<int> value) {
  sqlite3_stmt* s = value ? set_.get() : delete_.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value) sqlite3_bind_int(s, 2, *value);
  const int rc = sqlite3_step(s);
  const std::string error = rc == SQLITE_DONE ? "" : ErrorText(db_.get(), rc);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (rc == SQLITE_DONE) return true;
  LogError("prefs: " + std::string(value ? "writing " : "deleting ") + std::string(key) +
           " failed: " + error);
  if (!failing_) {
    failing_ = true;
    Log::Notice("Progress could not be saved (" + error +
                "). It is kept while the game runs and saved as soon as that works again.");
  }
  return false;
}

void SqlitePrefStore::RetryUnsaved() {
  for (auto it = memory_.begin(); it != memory_.end();) {
    if (!Write(it->first, it->second)) return;
    it = memory_.erase(it);
  }
  if (failing_) {
    failing_ = false;
    Log::Notice("Progress is being saved again.");
  }
}

int SqlitePrefStore::GetInt(std::string_view key, int defaultValue) {
  if (auto it = memory_.find(key); it != memory_.end()) return it->second.value_or(defaultValue);
  if (!Persistent()) return defaultValue;
  return Read(key).value_or(defaultValue);
}

bool SqlitePrefStore::HasKey(std::string_view key) {
  if (auto it = memory_.find(key); it != memory_.end()) return it->second.has_value();
  return Persistent() && Read(key).has_value();
}

void SqlitePrefStore::SetInt(std::string_view key, int value) {
  if (Persistent() && Write(key, value)) {
    if (auto it = memory_.find(key); it != memory_.end()) memory_.erase(it);
    RetryUnsaved();
    return;
  }
  memory_.insert_or_assign(std::string(key), value);
}

void SqlitePrefStore::DeleteKey(std::string_view key) {
  if (Persistent() && Write(key, std::nullopt)) {
    if (auto it = memory_.find(key); it != memory_.end()) memory_.erase(it);
    RetryUnsaved();
    return;
  }
  // Without a file the mark is not needed, but it is harmless there too.
  memory_.insert_or_assign(std::string(key), std::nullopt);
}

void SqlitePrefStore::Flush() {
  if (Persistent()) RetryUnsaved();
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
  }
  for (const auto& [key, value] : memory_) {
    if (value)
      all[key] = *value;
    else
      all.erase(key);
  }
  return {all.begin(), all.end()};
}

bool SqlitePrefStore::DeleteAll() {
  if (!Persistent()) {
    memory_.clear();
    return false;
  }
  if (const int rc = RunSql(db_.get(), "DELETE FROM prefs"); rc != SQLITE_OK) {
    LogError("prefs: erasing failed: " + ErrorText(db_.get(), rc));
    return false;
  }
  memory_.clear();
  failing_ = false;
  return true;
}

}  // namespace gf
