#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pad_input.h"

namespace gf {

// One line of a session script.
//
//   tap NAME        press and release on the collider of the object NAME
//   click NAME      the same, both within one frame (a quick click)
//   press X Y       primary button down at screen pixel (X, Y)
//   drag X Y        move the held button to (X, Y)
//   release         button up where it is
//   key NAME        back (Escape), menu (F10), or a play key: up, down,
//                   left, right, enter, space, tab, pageup, pagedown, home, end
//   pad BUTTON      a gamepad button pressed and let go: a, b, start, or the
//                   d-pad's up, down, left, right
//   wait SECONDS    run the frames that cover SECONDS, 30 to the second
//   frames N        run N frames
//   dump            print the scene as one line of JSON
//   shot FILE.png   save a picture of the screen
//   hash            print the state hash (app/state_hash.h) on a line
//   sounds          print the clips started since the last `sounds` and
//                   their volumes, as one line of JSON (headless only)
//
// Script pixels count from the top-left corner, y down, the way a screenshot
// is read; the session turns them into the runtime's bottom-left origin.
// Blank lines and lines starting with '#' are skipped. NAME and FILE are the
// rest of the line, so they may contain spaces.
struct ScriptCommand {
  enum class Kind { Tap, Click, Press, Drag, Release, Key, Pad, Wait, Frames, Dump, Shot, Hash, Sounds };
  // After Back and Menu in the order of gf::Key.
  enum class KeyName { Back, Menu, Up, Down, Left, Right, Enter, Space, Tab, PageUp, PageDown, Home, End };
  Kind kind = Kind::Dump;
  int line = 0;      // 1-based, for messages
  std::string text;  // Tap, Click: object name; Shot: file
  float x = 0, y = 0;
  KeyName key = KeyName::Back;
  PadButton pad = PadButton::A;
  double seconds = 0;
  int frames = 0;
};

// What a script may hold: a few MiB of text, and at most a day of game
// time in all (30 frames a second), so that a short file cannot run for ever.
inline constexpr size_t kScriptMaxBytes = size_t{4} << 20;
inline constexpr long long kScriptMaxFrames = 30LL * 60 * 60 * 24;

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptError> error;  // the first problem; commands then incomplete
};

// Parses and checks the whole script before anything runs: unknown
// commands, wrong arguments, pointer commands out of order (drag or release
// with nothing pressed, press or tap while pressed), a script longer than
// kScriptMaxBytes or kScriptMaxFrames. What the file put in a message is
// escaped (Printable).
ParsedScript ParseScript(std::string_view text);

// "script.txt:3: unknown command "jump"".
std::string FormatScriptError(std::string_view file, const ScriptError& error);

}  // namespace gf
