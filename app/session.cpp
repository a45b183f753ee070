/*
 * Plays a parsed script against a SessionHost, one command after another. Input commands hand
 * their event to the host and then run frames, because the event takes effect in the next one,
 * while dump, hash, shot and sounds work on the state those frames left and run none. Failures
 * leave through one helper that adds the script line, and a quit by the game ends the session with
 * 0.
 */
#include "app/session.h"

#include <cmath>
#include <ostream>

#include "app/scene_dump.h"
#include "app/state_hash.h"
#include "app/tap_point.h"
#include "platform/runtime.h"
#include "platform/services.h"

namespace gf {

// Rounds up to whole steps: at 30 steps a second 0.11 s is 3.3 steps and gives 4 frames, while 0 s
// gives none.
int FramesFor(double seconds) {
  // A hair of slack so that 0.1 s is 3 frames, not 4 from rounding.
  return static_cast<int>(std::ceil(seconds / Clock::kStep - 1e-6));
}

int RunSession(const std::vector<ScriptCommand>& commands, SessionHost& host, std::ostream& out,
               std::string* error) {
  Runtime& rt = host.runtime();
  Vec2 pointer;
  // Script pixels count rows from the top, the runtime from the bottom.
  auto screen = [&](const ScriptCommand& c) {
    return Vec2(c.x, static_cast<float>(rt.camera.pixelHeight) - c.y);
  };

  for (const ScriptCommand& c : commands) {
    std::string why;
    // Fills `error` if there is one and yields 1, so a case can leave the session with `return
    // fail(...)`.
    auto fail = [&](const std::string& reason) {
      if (error) *error = "line " + std::to_string(c.line) + ": " + reason;
      return 1;
    };
    // True also when a quit cut the run short; the case then goes on to its break, and the check
    // before the next command ends the session.
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        if (Dev().QuitRequested()) return true;
        if (!host.RunFrame(&why)) return false;
      }
      return true;
    };
    if (Dev().QuitRequested()) return 0;

    using K = ScriptCommand::Kind;
    switch (c.kind) {
      case K::Tap: {
        // A tap point is used as it comes, without the row flip that script pixels need.
        const std::optional<Vec2> at = TapPoint(rt, c.text, &why);
        if (!at) return fail(why);
        pointer = *at;
        host.PointerDown(pointer);
        if (!frames(1)) return fail(why);
        host.PointerUp(pointer);
        if (!frames(1)) return fail(why);
        break;
      }
      case K::Click: {
        // Both edges before the frame runs: the input path must carry them.
        const std::optional<Vec2> at = TapPoint(rt, c.text, &why);
        if (!at) return fail(why);
        pointer = *at;
        host.PointerDown(pointer);
        host.PointerUp(pointer);
        if (!frames(1)) return fail(why);
        break;
      }
      case K::Press:
        pointer = screen(c);
        host.PointerDown(pointer);
        if (!frames(1)) return fail(why);
        break;
      case K::Drag:
        pointer = screen(c);
        host.PointerMove(pointer);
        if (!frames(1)) return fail(why);
        break;
      case K::Release:
        // Releases where the latest tap, click, press or drag left the pointer; the command's own
        // position is not read.
        host.PointerUp(pointer);
        if (!frames(1)) return fail(why);
        break;
      case K::Key:
        host.Key(c.key);
        if (!frames(1)) return fail(why);
        break;
      case K::Pad:
        host.Pad(c.pad);
        if (!frames(1)) return fail(why);
        break;
      case K::Wait:
        if (!frames(FramesFor(c.seconds))) return fail(why);
        break;
      case K::Frames:
        if (!frames(c.frames)) return fail(why);
        break;
      case K::Dump:
        out << DumpScene(rt).dump() << '\n' << std::flush;
        break;
      case K::Hash:
        out << StateHash(rt) << '\n' << std::flush;
        break;
      case K::Shot:
        if (!host.Shot(c.text, &why)) return fail("shot: " + why);
        break;
      case K::Sounds: {
        std::string json;
        if (!host.SoundsPlayed(&json, &why)) return fail("sounds: " + why);
        out << json << '\n' << std::flush;
        break;
      }
    }
  }
  return 0;
}

}  // namespace gf
