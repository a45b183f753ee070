/*
 * Keeps the process-wide store pointer; a null SetPrefs brings the in-memory fallback back.
 */
#include "platform/pref_store.h"

namespace gf {
namespace {
MemoryPrefStore gFallback;
PrefStore* gCurrent = &gFallback;
}  // namespace

PrefStore& Prefs() {
  return *gCurrent;
}
void SetPrefs(PrefStore* store) {
  gCurrent = store ? store : &gFallback;
}

}  // namespace gf
