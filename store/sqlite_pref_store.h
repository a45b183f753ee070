#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gf {

// The player's progress in one SQLite file, prefs.sqlite3 in the data folder.
// Every write is committed (WAL, synchronous=FULL) before SetInt returns, so a
// crash or kill never loses a result the game has already shown.
//
// The store never fails in a way the game sees:
// - a file that is not a database or fails its integrity check is moved aside
//   (with its -wal and -shm) under a time-stamped name, a fresh store starts
//   and the player is told once;
// - a folder that cannot be created or written means playing without saving,
//   with one warning; whatever could still be read from an existing file is
//   shown;
// - a write that fails (disk full, another process holding the lock too long)
//   is logged and the value kept in memory; it is written again with the next
//   successful write or Flush.
class SqlitePrefStore final : public PrefStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite3";
  // How long a write waits for another game process to finish its own.
  static constexpr int kBusyTimeoutMs = 1000;

  explicit SqlitePrefStore(const std::string& dataDir);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  // Writes again whatever an earlier write failed to store.
  void Flush() override;

  // Every stored key with its value, sorted by key.
  std::vector<std::pair<std::string, int>> Entries();
  // Erases every key. False when the file could not be changed.
  bool DeleteAll();

  // True while backed by the file; false when playing without saving.
  bool Persistent() const { return db_ != nullptr; }
  // True when every value set so far is in the file.
  bool AllSaved() const { return Persistent() && memory_.empty(); }
  const std::string& Path() const { return path_; }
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
  OpenResult TryOpen(std::string* why);
  int PrepareStatements(sqlite3* db);
  bool MoveAside();
  void FallBackToMemory(const std::string& why);
  void ImportReadOnly();
  // Reads from the file; nullopt when absent or unreadable.
  std::optional<int> Read(std::string_view key);
  bool Write(std::string_view key, std::optional<int> value);
  void RetryUnsaved();
  void NoteWriteFailure(std::string_view key);

  std::string path_;
  std::string movedAside_;
  std::unique_ptr<sqlite3, DbCloser> db_;
  Stmt get_;
  Stmt set_;
  Stmt delete_;
  Stmt list_;
  // Values not (yet) in the file, taking precedence over it: everything when
  // not persistent, else what failed to be written. nullopt marks a deletion.
  std::map<std::string, std::optional<int>, std::less<>> memory_;
  bool failing_ = false;
};

}  // namespace gf
