#include "store/sqlite_helpers.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace gf::sqlite_helpers {

const char* const kCreatePrefs = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
const char* const kCreateWritten = "CREATE TABLE written_batches(id INTEGER PRIMARY KEY)";

std::string CreateIfMissing(const char* create) {
  const std::string head = "CREATE TABLE ";
  return head + "IF NOT EXISTS " + std::string(create).substr(head.size());
}

int RunSql(sqlite3* db, const char* sql, std::string* firstValue) {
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

std::string FileUri(const std::string& path, const std::string& query) {
  // An absolute path goes after an empty authority ("file:///home/..."), so
  // that one starting with "//" cannot name a host; a relative one stays
  // relative.
  std::string uri = !path.empty() && path[0] == '/' ? "file://" : "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    }
  }
  return query.empty() ? uri : uri + "?" + query;
}

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (const int err = db ? sqlite3_system_errno(db) : 0; err != 0)
    text += std::string(" (") + std::strerror(err) + ")";
  return text;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string SchemaProblem(sqlite3* db, int* rc) {
  sqlite3_stmt* stmt = nullptr;
  *rc = sqlite3_prepare_v2(db, "SELECT type, name, sql, tbl_name FROM sqlite_master", -1, &stmt, nullptr);
  if (*rc != SQLITE_OK) return "its tables cannot be listed";
  std::string problem;
  auto text = [&](int col) {
    const unsigned char* t = sqlite3_column_text(stmt, col);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  while (problem.empty() && (*rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string type = text(0), name = text(1), sql = text(2), table = text(3);
    const bool ours = table == "prefs" || table == "written_batches";
    // A trigger can drop, change or refuse any write; a view named prefs
    // takes the table's place; an index of somebody else's on our tables
    // can refuse writes (a unique one on the values) for ever. The keys'
    // own index, which SQLite makes itself, has no SQL.
    if (type == "trigger") {
      problem = "it has a trigger (" + name + ")";
    } else if (type == "index" && ours && !sql.empty()) {
      problem = "it has an index of its own on " + table + ": " + sql;
    } else if (name == "prefs" && (type != "table" || sql != kCreatePrefs)) {
      problem = "its prefs " + type + " is not the game's: " + sql;
    } else if (name == "written_batches" && (type != "table" || sql != kCreateWritten)) {
      problem = "its written_batches " + type + " is not the game's: " + sql;
    }
  }
  sqlite3_finalize(stmt);
  if (!problem.empty() || *rc == SQLITE_DONE) *rc = SQLITE_OK;
  return problem.empty() && *rc != SQLITE_OK ? "its tables cannot be listed" : problem;
}

}  // namespace gf::sqlite_helpers
