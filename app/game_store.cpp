#include "app/game_store.h"

#include <cstdlib>

#include "platform/pref_store.h"
#include "store/data_dir.h"
#include "store/sqlite_pref_store.h"

namespace gf {

std::unique_ptr<PrefStore> OpenGameStore(const std::optional<std::string>& dataDir,
                                         bool throwaway) {
  if (throwaway && !dataDir && !std::getenv("GEMFALL_DATA_DIR"))
    return std::make_unique<MemoryPrefStore>();
  const std::string dir = ResolveDataDir(dataDir);
  // Without a folder the store plays without saving and says so, on
  // stderr and in the window, like for any other folder it cannot use.
  return std::make_unique<SqlitePrefStore>(dir);
}

}  // namespace gf
