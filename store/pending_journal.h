#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pref_store.h"

namespace gf {

// A group of changes the store could not write yet. The id makes a group
// that has been kept on disk be written once only, however often it is
// replayed (a kill after the store took it but before the journal forgot
// it, two games replaying one journal).
struct PendingBatch {
  uint64_t id = 0;
  PrefChanges changes;
  bool journaled = false;  // has been on disk, so the store records its id
};

// Writes `batches` to `path` as JSON, all or nothing: a file beside it,
// synced, then renamed over it (a symbolic link at `path` is replaced, never
// followed). False with `*why`.
bool WriteJournal(const std::string& path, const std::vector<PendingBatch>& batches,
                  std::string* why);

// Reads a journal written by WriteJournal. nullopt with `*why` for anything
// else: not a regular file, over 1 MiB, not JSON, changes of a shape no game
// writes.
std::optional<std::vector<PendingBatch>> ReadJournal(const std::string& path, std::string* why);

// Removes `path` and makes the removal durable.
void RemoveJournal(const std::string& path);

}  // namespace gf
