#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace gf {

// What one replay may hold: about what a day of play records, and what a
// real screen, hand and wheel give. Anything beyond is refused as it is read
// (a tiny file must not run for days or claim memory it has no bytes for),
// and the recorder stops before it would write a file the reader refuses.
struct ReplayLimits {
  static constexpr size_t kBytes = size_t{32} << 20;
  static constexpr uint64_t kFrames = uint64_t{30} * 60 * 60 * 24;  // a day at 30 frames a second
  static constexpr size_t kEvents = 1'000'000;
  static constexpr size_t kFingers = 32;
  static constexpr size_t kPrefs = 100'000;
  static constexpr int kScreenSide = 16384;  // pixels
  static constexpr float kCoordinate = 1e6f;  // pixels off the screen's origin, either way
  static constexpr float kWheel = 10000;      // notches in one frame
  static constexpr double kSeconds = 24.0 * 60 * 60;  // a limit line's
};

// How a session began: everything besides its input that decides what the
// game does with it. The format is written down in docs/REPLAY.md.
struct ReplayHeader {
  static constexpr int kFormat = 1;
  int format = kFormat;
  std::string version;  // the build that recorded it
  uint64_t seed = 1;
  std::string scene;  // the screen loaded before the first frame
  int level = 1;      // GameManager::lvlNo then
  bool infinite = false;
  bool ads = true;  // the advertising stand-in was there
  int width = 540;  // screen pixels
  int height = 960;
  // Game seconds after which the session's bot stopped swapping (play's
  // --max-seconds); a replay judges "time" against it as the bot did.
  std::optional<double> limit;
  // The stored progress the session started from, sorted by key.
  std::vector<std::pair<std::string, int>> prefs;
};

// One change to the frame's input, against the input of the frame before
// with its edges cleared (Input::BeginFrame).
struct ReplayEvent {
  enum class Kind {
    Pointer,  // the mouse position is `position`
    Down,     // primary button down edge, and held
    Up,       // up edge, and no longer held
    Held,     // held is `flag` (when the edges alone do not say)
    Touches,  // the fingers are `touches`, in order
    Back,
    Menu,
    Wheel,  // wheelDelta is `value`
    Key     // one of the key edges, `key`
  };
  enum class KeyName { Up, Down, Left, Right, Enter, Space, Tab, Start, PageUp, PageDown, Home, End };
  uint64_t frame = 0;
  Kind kind = Kind::Back;
  Vec2 position;
  bool flag = false;
  float value = 0;
  KeyName key = KeyName::Up;
  std::vector<Touch> touches;
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayEvent> events;  // frames ascending
  uint64_t endFrame = 0;            // the last frame the session ran
};

// The events that turn `before` (last frame's input after BeginFrame) into
// `now`; appended to `out` with the frame number.
void DiffInput(const Input& before, const Input& now, uint64_t frame,
               std::vector<ReplayEvent>& out);
void ApplyEvent(const ReplayEvent& e, Input& in);
// Every field the game reads.
bool SameInput(const Input& a, const Input& b);

std::string FormatEvent(const ReplayEvent& e);
void WriteHeader(const ReplayHeader& h, std::ostream& out);

struct ParsedReplay {
  Replay replay;
  // "line 7: ..."; the replay is then incomplete. Whatever the file put in
  // it is escaped (Printable), so it prints safely.
  std::optional<std::string> error;
};
ParsedReplay ParseReplay(std::string_view text);

// Writes a session's input as it happens, one line per event, flushed at
// each frame's end so that a crash still leaves the replay up to it.
class InputRecorder {
 public:
  InputRecorder(std::ostream& out, const ReplayHeader& header);
  // The input a frame is about to run with.
  void Record(const Input& in, uint64_t frame);
  // Closes the file with the last frame that ran.
  void Finish();
  // The session outgrew ReplayLimits: nothing after `lastFrame()` is kept.
  bool full() const { return full_; }
  uint64_t lastFrame() const { return lastFrame_; }

 private:
  std::ostream& out_;
  Input before_;
  uint64_t lastFrame_ = 0;
  bool finished_ = false;
  bool full_ = false;
  size_t events_ = 0;
  std::vector<ReplayEvent> scratch_;
};

// Puts a recorded session's input back, frame by frame.
class InputPlayer {
 public:
  explicit InputPlayer(const Replay& replay) : replay_(replay) {}
  // Replaces `in` with what the frame had when it was recorded.
  void Apply(Input& in, uint64_t frame);
  bool Done(uint64_t frame) const { return frame >= replay_.endFrame; }

 private:
  const Replay& replay_;
  Input state_;
  size_t next_ = 0;
};

}  // namespace gf
