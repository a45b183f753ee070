#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "app/replay_file.h"
#include "play/game_choice.h"

namespace gf {

class PrefStore;
class Runtime;

// What a header says about a session about to start on `rt`: this build's
// version, the seed, the screen it opens on, the level and mode (the one the
// game screen is given, else the class-wide ones as they are), whether
// adverts run, and the stored progress `store` holds now.
ReplayHeader SessionHeader(const Runtime& rt, uint64_t seed, const std::string& scene,
                           PrefStore& store, const GameChoice& choice = GameChoice::Current());

// Records every frame's input of `rt` into a file, from now until it goes.
class SessionRecorder {
 public:
  // nullptr with the reason in `error` when the file cannot be written.
  static std::unique_ptr<SessionRecorder> Open(Runtime& rt, const std::string& path,
                                               const ReplayHeader& header, std::string* error);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

 private:
  SessionRecorder(Runtime& rt, const ReplayHeader& header, std::ofstream file);
  Runtime& rt_;
  std::ofstream file_;
  InputRecorder recorder_;
};

}  // namespace gf
