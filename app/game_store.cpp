#include "app/game_store.h"

#include <cstdlib>

#include "platform/log.h"
#include "platform/pref_store.h"
#include "store/data_dir.h"
#include "store/sqlite_pref_store.h"

namespace gf {

std::unique_ptr<PrefStore> OpenGameStore(const std::optional<std::string>& dataDir,
                                         bool throwaway) {
  if (throwaway && !dataDir && !std::getenv("GEMFALL_DATA_DIR"))
    return std::make_unique<MemoryPrefStore>();
  const std::string dir = ResolveDataDir(dataDir);
  if (dir.empty()) {
    Log::Notice("no folder for saved progress (no home directory); playing without saving");
    return std::make_unique<MemoryPrefStore>();
  }
  return std::make_unique<SqlitePrefStore>(dir);
}

}  // namespace gf
