/*
 * Keeps idle effect objects in queues, so the one that has rested longest is reused first.
 */
#include "effects/effect_pools.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace gf {

Object* EffectPools::Pop(std::deque<Object*>& pool) {
  if (pool.empty()) return nullptr;
  Object* o = pool.front();
  pool.pop_front();
  return o;
}

void EffectPools::Push(std::deque<Object*>& pool, Object* anim) {
  if (!anim) return;
  // A duplicate entry would let two later pops hand out the same object for two effects.
  if (std::find(pool.begin(), pool.end(), anim) != pool.end()) return;
  pool.push_back(anim);
}

void EffectPools::DumpState(nlohmann::json& out) const {
  // Counts idle objects only, since a popped one is in no list until it returns.
  out["mBurstAnims"] = mBurstAnims.size();
  out["mSmokeAnims"] = mSmokeAnims.size();
  out["mCWaveAnims"] = mCWaveAnims.size();
  out["mPointAnims"] = mPointAnims.size();
}

}  // namespace gf
