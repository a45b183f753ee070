#pragma once

#include <string>

struct sqlite3;

namespace gf::sqlite_helpers {

// Runs every step of `sql`; the first column of the first row goes to
// `*firstValue`.
int RunSql(sqlite3* db, const char* sql, std::string* firstValue = nullptr);

// A `file:` URI naming exactly `path`, every byte that could mean something
// else in a URI ('?', '#', '%', ...) percent-escaped, so that the path is
// always a path, with `query` ("" or "immutable=1") after it.
std::string FileUri(const std::string& path, const std::string& query = "");

// The error of `rc` on `db` as a sentence fragment, with the system's reason.
std::string ErrorText(sqlite3* db, int rc);

// Only these mean the bytes themselves are bad. Anything else (busy, no
// permission, no space) says nothing about the file and must never get it
// moved aside.
bool IsDamage(int rc);

// Empty when the file holds the game's tables as the game makes them and
// nothing that could change what is written (triggers, a table of another
// shape); else what is wrong.
std::string SchemaProblem(sqlite3* db, int* rc);

// The statements that make a store: the prefs table, and the ids of
// journaled changes already written.
extern const char* const kCreatePrefs;
extern const char* const kCreateWritten;
// The same statement with IF NOT EXISTS (SQLite keeps it without).
std::string CreateIfMissing(const char* create);

}  // namespace gf::sqlite_helpers
