/*
 * Writes a session's input to a replay file while the game runs. The header is built from the
 * state and stored progress at the start, Open creates the file and hangs a hook on the runtime,
 * the hook records the input frame by frame, and Close takes the hook off and finishes the file. A
 * write error inside the hook does not stop the game: the first one is kept until Close returns
 * it.
 */
#include "app/session_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/pref_store.h"
#include "platform/printable.h"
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
  // Keys the store lacks are left out, so a missing one is not recorded as a stored 0. Sorting
  // makes the order independent of the probing.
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
  // Cleared first, so that the message cannot carry the reason of some earlier, unrelated failure.
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    if (error)
      *error = "cannot write the replay " + Printable(path) +
               (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return nullptr;
  }
  errno = 0;
  std::unique_ptr<SessionRecorder> r(new SessionRecorder(rt, path, header, std::move(file)));
  // The header is flushed at once: a file that cannot take it is known
  // before the session starts.
  if (!r->writeError_.empty()) {
    if (error) *error = r->writeError_;
    return nullptr;
  }
  return r;
}

// The recorder writes to the member stream, so file_ has to be declared before recorder_. The hook
// holds `this`, and therefore rt must outlive the recorder and Close must clear the hook.
SessionRecorder::SessionRecorder(Runtime& rt, const std::string& path, const ReplayHeader& header,
                                 std::ofstream file)
    : rt_(rt), path_(path), file_(std::move(file)), recorder_(file_, header) {
  Check();
  rt_.inputHook = [this](Input& in, uint64_t frame) {
    errno = 0;
    recorder_.Record(in, frame);
    Check();
  };
}

void SessionRecorder::Check() {
  // A failed stream stays failed, so without the first test a later frame would replace the
  // original reason.
  if (writeError_.empty() && !file_)
    writeError_ = "cannot write the replay " + Printable(path_) +
                  (errno ? std::string(": ") + std::strerror(errno) : std::string());
}

bool SessionRecorder::Close(std::string* error) {
  if (closed_) return true;
  closed_ = true;
  // Off before Finish, so that no frame can be recorded after the end.
  rt_.inputHook = nullptr;
  errno = 0;
  recorder_.Finish();
  Check();
  // Closing writes out what the stream still buffers, which can fail by itself, hence the second
  // check.
  file_.close();
  Check();
  std::string why = writeError_;
  if (why.empty() && recorder_.full())
    why = "the replay " + Printable(path_) + " stops at frame " +
          std::to_string(recorder_.lastFrame()) + ": a replay holds at most " +
          std::to_string(ReplayLimits::kFrames) + " frames (a day) and " +
          std::to_string(ReplayLimits::kEvents) + " events";
  if (why.empty()) return true;
  if (error) *error = why;
  return false;
}

// Ends a replay nobody closed, with no way to tell of a failure; a caller that needs the result
// calls Close first.
SessionRecorder::~SessionRecorder() {
  Close(nullptr);
}

}  // namespace gf
