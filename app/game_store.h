#pragma once

#include <memory>
#include <optional>
#include <string>

namespace gf {

class PrefStore;

// The store a session plays on: the SQLite file in the data folder
// (`dataDir`, else GEMFALL_DATA_DIR, else the player's own). A `throwaway`
// session (a script or a bot) plays on a store of its own unless a folder is
// named, so that it never writes over a player's progress. Without any data
// folder (no home directory) play goes on without saving, and says so.
std::unique_ptr<PrefStore> OpenGameStore(const std::optional<std::string>& dataDir, bool throwaway);

}  // namespace gf
