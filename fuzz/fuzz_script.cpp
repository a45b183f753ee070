/*
 * Parses arbitrary bytes as a session script and checks the outcome without playing it. A refusal
 * must name a line that exists and fit on one line of text. Accepted commands are walked in order
 * while the pointer state is tracked, since whether a tap, press, drag or release is valid depends
 * on the ones before it.
 */
#include <cmath>
#include <string_view>

#include "app/script.h"
#include "fuzz/fuzz_targets.h"

namespace gf::fuzz {

std::string FuzzScript(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';

  const ParsedScript parsed = ParseScript(text);
  if (parsed.error) {
    const ScriptError& e = *parsed.error;
    if (e.line < 1 || e.line > lines)
      return "an error on line " + std::to_string(e.line) + " of " + std::to_string(lines);
    if (e.message.empty()) return "an error without a message";
    if (FormatScriptError("s.txt", e).find('\n') != std::string::npos)
      return "an error message of more than one line: " + e.message;
    return {};
  }

  // The session plays whatever the parser hands out without checking again,
  // so every promise of the parser is checked here.
  using K = ScriptCommand::Kind;
  // Starting from 0 with a strict comparison demands line numbers from 1 up and at most one
  // command per line.
  int lastLine = 0;
  bool held = false;
  for (const ScriptCommand& c : parsed.commands) {
    const std::string at = "line " + std::to_string(c.line) + ": ";
    if (c.line <= lastLine || c.line > lines) return at + "out of order or past the end";
    lastLine = c.line;
    switch (c.kind) {
      case K::Tap:
        if (c.text.empty()) return at + "tap without a name";
        if (held) return at + "tap while pressed";
        break;
      case K::Press:
      case K::Drag:
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return at + "a pointer off every screen";
        // A press is wrong when the pointer is already held, a drag when it is not; this one
        // comparison covers both.
        if (held == (c.kind == K::Press)) return at + "press/drag out of order";
        held = true;
        break;
      case K::Release:
        if (!held) return at + "release with nothing pressed";
        held = false;
        break;
      case K::Wait:
        // The negated range also refuses a NaN wait.
        if (!(c.seconds >= 0 && c.seconds <= 3600)) return at + "a wait out of 0..3600 s";
        break;
      case K::Frames:
        if (c.frames < 0 || c.frames > 1000000) return at + "a frame count out of range";
        break;
      case K::Shot:
        // The length test refuses a bare .png; a.png, at five characters, is the shortest name
        // that passes.
        if (c.text.size() < 5 || !c.text.ends_with(".png")) return at + "a shot without FILE.png";
        break;
      default:
        break;  // keys, dumps, hashes: nothing to hold them to
    }
  }
  return {};
}

}  // namespace gf::fuzz
