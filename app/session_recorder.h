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
  // Ends the replay with the last frame that ran and closes the file. False
  // with the reason when any of it could not be written (a full disk, a
  // device that takes nothing) or the session outgrew what a replay holds,
  // so that the program does not end as if the replay were whole.
  bool Close(std::string* error);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

 private:
  SessionRecorder(Runtime& rt, const std::string& path, const ReplayHeader& header,
                  std::ofstream file);
  // Notes the first write that failed, with its reason.
  void Check();
  Runtime& rt_;
  std::string path_;
  std::ofstream file_;
  InputRecorder recorder_;
  std::string writeError_;
  bool closed_ = false;
};

}  // namespace gf
