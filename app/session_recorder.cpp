#include "app/session_recorder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/pref_store.h"
#include "platform/runtime.h"
#include "store/conf_manager.h"
#include "store/map_records.h"
#include "store/sqlite_pref_store.h"

namespace gf {
namespace {

// Stores that cannot list their keys are asked for every key the game
// knows, tutorial levels included.
std::vector<std::pair<std::string, int>> ProbePrefs(PrefStore& store) {
  std::vector<std::string> keys = {ConfManager::kKeyBgmFx, ConfManager::kKeyHeart, "ConfHint",
                                   MapRecords::kKeyOpenLevel, MapRecords::kKeyLastLevel};
  std::vector<int> levels;
  for (int n = -20; n <= MapRecords::maxLevel + 1; ++n) levels.push_back(n);
  levels.push_back(MapRecords::kInfiniteLevel);
  for (const char* prefix :
       {MapRecords::kPrefixScore, MapRecords::kPrefixBattery, MapRecords::kPrefixTryCount})
    for (int n : levels) keys.push_back(MapRecords::LevelKey(prefix, n));
  std::vector<std::pair<std::string, int>> out;
  for (const std::string& k : keys)
    if (store.HasKey(k)) out.emplace_back(k, store.GetInt(k, 0));
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

ReplayHeader SessionHeader(const Runtime& rt, uint64_t seed, const std::string& scene,
                           PrefStore& store, const GameChoice& choice) {
  ReplayHeader h;
  h.version = GEMFALL_VERSION;
  h.seed = seed;
  h.scene = scene;
  h.level = choice.lvlNo;
  h.infinite = choice.infiniteMode;
  h.ads = AdManager::Service() != nullptr;
  if (rt.camera.pixelWidth > 0 && rt.camera.pixelHeight > 0) {
    h.width = rt.camera.pixelWidth;
    h.height = rt.camera.pixelHeight;
  }
  if (auto* sqlite = dynamic_cast<SqlitePrefStore*>(&store))
    h.prefs = sqlite->Entries();
  else
    h.prefs = ProbePrefs(store);
  return h;
}

std::unique_ptr<SessionRecorder> SessionRecorder::Open(Runtime& rt, const std::string& path,
                                                       const ReplayHeader& header,
                                                       std::string* error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    if (error) *error = "cannot write the replay " + path;
    return nullptr;
  }
  return std::unique_ptr<SessionRecorder>(new SessionRecorder(rt, header, std::move(file)));
}

SessionRecorder::SessionRecorder(Runtime& rt, const ReplayHeader& header, std::ofstream file)
    : rt_(rt), file_(std::move(file)), recorder_(file_, header) {
  rt_.inputHook = [this](Input& in, uint64_t frame) { recorder_.Record(in, frame); };
}

SessionRecorder::~SessionRecorder() {
  rt_.inputHook = nullptr;
  recorder_.Finish();
}

}  // namespace gf
