#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/math.h"

namespace gf {

class Runtime;

// What a scripted session drives: the headless backend or the window. Input
// goes in through the backend's own input path and takes effect in the next
// frame. Points are screen pixels with the runtime's bottom-left origin.
class SessionHost {
 public:
  virtual ~SessionHost() = default;
  virtual Runtime& runtime() = 0;
  virtual void PointerDown(Vec2 screenPoint) = 0;
  virtual void PointerMove(Vec2 screenPoint) = 0;
  virtual void PointerUp(Vec2 screenPoint) = 0;
  virtual void Key(ScriptCommand::KeyName key) = 0;
  virtual void Pad(PadButton button) = 0;
  // Runs one frame of the game. False when the session cannot go on (the
  // window was closed); the reason in `why`.
  virtual bool RunFrame(std::string* why) = 0;
  virtual bool Shot(const std::string& path, std::string* error) = 0;
  // The clips started since the last call, oldest first, with the volume
  // each was started at: [{"clip": NAME, "volume": V}, ...]. False where
  // the sound is a real device, which keeps no record.
  virtual bool SoundsPlayed(std::string* json, std::string* error) {
    (void)json;
    if (error) *error = "the window's sound keeps no record (play the script headless)";
    return false;
  }
};

// Plays the commands in order. Each pointer and key command is delivered in
// a frame of its own (tap takes two: press, then release); `wait` runs the
// frames that cover the time at 30 frames a second of unscaled game time.
// `dump` writes one line of JSON to `out`. Returns 0, or 1 with the line and
// reason in `error` when a command fails. When the game quits by itself the
// session ends there, successfully.
int RunSession(const std::vector<ScriptCommand>& commands, SessionHost& host, std::ostream& out,
               std::string* error);

// Frames that cover `seconds` at the fixed step.
int FramesFor(double seconds);

}  // namespace gf
