/*
 * Records input as text, one line per change, and plays it back frame by frame. InputRecorder
 * hands a frame to DiffInput, which compares it with the previous frame's input after BeginFrame
 * and yields events; FormatEvent turns these into lines below the header. ParseReplay reads the
 * text back into a Replay or stops at the first error, and InputPlayer feeds the events to
 * ApplyEvent. DiffInput uses ApplyEvent too, so both sides agree on what an event does. Frames
 * must be recorded and played in ascending order, because each side builds on the state the last
 * frame left.
 */
#include "app/replay_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "board/board_types.h"
#include "levels/level_table.h"
#include "platform/printable.h"

namespace gf {
namespace {

constexpr std::string_view kMagic = "gemfall-replay";

// Ties a key to its word in the file and its flag in Input. Diffing, comparing, applying,
// formatting and parsing share this table, so an Input flag that is neither listed here nor
// handled by name, as backKey is, would be lost on playback.
struct KeyField {
  ReplayEvent::KeyName key;
  const char* name;
  bool Input::*field;
};
constexpr KeyField kKeys[] = {
    {ReplayEvent::KeyName::Up, "up", &Input::keyUp},
    {ReplayEvent::KeyName::Down, "down", &Input::keyDown},
    {ReplayEvent::KeyName::Left, "left", &Input::keyLeft},
    {ReplayEvent::KeyName::Right, "right", &Input::keyRight},
    {ReplayEvent::KeyName::Enter, "enter", &Input::keyEnter},
    {ReplayEvent::KeyName::Space, "space", &Input::keySpace},
    {ReplayEvent::KeyName::Tab, "tab", &Input::keyTab},
    {ReplayEvent::KeyName::Start, "start", &Input::padStart},
    {ReplayEvent::KeyName::PageUp, "pageup", &Input::keyPageUp},
    {ReplayEvent::KeyName::PageDown, "pagedown", &Input::keyPageDown},
    {ReplayEvent::KeyName::Home, "home", &Input::keyHome},
    {ReplayEvent::KeyName::End, "end", &Input::keyEnd},
};

const KeyField& FieldOf(ReplayEvent::KeyName key) {
  for (const KeyField& k : kKeys)
    if (k.key == key) return k;
  // Reached only for a value outside KeyName, since the table has a row for each enumerator.
  return kKeys[0];
}

// Indexed by the numeric value of TouchPhase when writing, and the index is cast back when
// reading, so the order here must match the enum's.
constexpr char kPhaseLetters[] = {'b', 'm', 's', 'e', 'c'};

// Order counts: the same two fingers listed the other way round are a difference, and so make a
// new event.
bool SameTouches(const std::vector<Touch>& a, const std::vector<Touch>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].fingerId != b[i].fingerId || a[i].phase != b[i].phase ||
        !(a[i].position == b[i].position))
      return false;
  return true;
}

// Nine significant digits bring every float back bit for bit.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Succeeds only if the whole word is the number: "12x" stops at the x and fails, and so does a
// value too large for T. `out` may have been written even then, so callers must not use it after a
// failure.
template <typename T>
bool Read(std::string_view word, T& out) {
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, out);
  // from_chars takes "inf" and "nan" as floating-point numbers, and a NaN would slip through range
  // checks written as `x > limit`.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(out)) return false;
  return ec == std::errc() && p == end;
}

using L = ReplayLimits;

// A pointer or finger position a real screen can give.
bool ReadCoordinate(std::string_view word, float& out) {
  return Read(word, out) && std::fabs(out) <= L::kCoordinate;
}

std::string Quoted(std::string_view s) {
  return QuotedExcerpt(s);
}

// The words are views into `s`, so the text must outlive them. Runs of blanks give no empty words,
// a blank line gives an empty list, and '\r' counts as a blank so that CRLF files read the same.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while ((i = s.find_first_not_of(" \t\r", i)) != std::string_view::npos) {
    const size_t end = s.find_first_of(" \t\r", i);
    out.push_back(s.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
    if (end == std::string_view::npos) break;
    i = end;
  }
  return out;
}

// An event the reader takes back (the frame aside).
bool Recordable(const ReplayEvent& e) {
  // Written with <= so that a NaN, which fails any comparison, makes the event unrecordable. The
  // bounds have to stay those of ParseEvent, or the recorder could write a line the reader
  // refuses.
  auto near = [](Vec2 p) {
    return std::fabs(p.x) <= L::kCoordinate && std::fabs(p.y) <= L::kCoordinate;
  };
  return near(e.position) && std::fabs(e.value) <= L::kWheel &&
         e.touches.size() <= L::kFingers &&
         std::all_of(e.touches.begin(), e.touches.end(),
                     [&](const Touch& t) { return near(t.position); });
}

// Reads an event line's words after the frame number.
std::optional<std::string> ParseEvent(const std::vector<std::string_view>& w, ReplayEvent& e) {
  using K = ReplayEvent::Kind;
  const std::string_view name = w[1];
  // Needs at least two words, or the subtraction wraps around; ParseReplay checks that before
  // calling.
  const size_t args = w.size() - 2;
  // Gives the error message when the count is wrong and nothing when it is right. Each branch that
  // indexes past w[1] must run it, or a check of its own, first.
  auto arity = [&](size_t n) -> std::optional<std::string> {
    if (args == n) return std::nullopt;
    return std::string(name) + " takes " + std::to_string(n) + " values";
  };
  if (name == "m") {
    e.kind = K::Pointer;
    if (auto bad = arity(2)) return bad;
    if (!ReadCoordinate(w[2], e.position.x) || !ReadCoordinate(w[3], e.position.y))
      return "m: not two numbers within " + Num(L::kCoordinate) + " pixels";
  } else if (name == "down" || name == "up" || name == "back" || name == "menu") {
    e.kind = name == "down" ? K::Down : name == "up" ? K::Up : name == "back" ? K::Back : K::Menu;
    if (auto bad = arity(0)) return bad;
  } else if (name == "held") {
    e.kind = K::Held;
    if (auto bad = arity(1)) return bad;
    if (w[2] != "0" && w[2] != "1") return "held takes 0 or 1";
    e.flag = w[2] == "1";
  } else if (name == "wheel") {
    e.kind = K::Wheel;
    if (auto bad = arity(1)) return bad;
    if (!Read(w[2], e.value) || std::fabs(e.value) > L::kWheel)
      return "wheel: not a number of notches within " + Num(L::kWheel);
  } else if (name == "key") {
    e.kind = K::Key;
    if (auto bad = arity(1)) return bad;
    bool found = false;
    for (const KeyField& k : kKeys)
      if (w[2] == k.name) {
        e.key = k.key;
        found = true;
      }
    if (!found) return "key: unknown key " + Quoted(w[2]);
  } else if (name == "t") {
    e.kind = K::Touches;
    size_t count = 0;
    // The count is bounded before it is multiplied below, so 4 * count cannot overflow. A count of
    // 0 is valid and means that no finger is left.
    if (args < 1 || !Read(w[2], count) || count > L::kFingers)
      return "t takes a count of fingers from 0 to " + std::to_string(L::kFingers);
    // Two fingers, for example, need 1 + 4 * 2 = 9 values after the "t".
    if (args != 1 + 4 * count) return "t takes a count and four values per finger";
    for (size_t i = 0; i < count; ++i) {
      // Frame, "t" and count fill w[0] to w[2], so the first finger starts at w[3] and the second
      // at w[7].
      const size_t at = 3 + 4 * i;
      Touch t;
      const std::string_view phase = w[at + 1];
      // Stays -1 unless the phase is exactly one known letter, which the check below turns into an
      // error.
      int p = -1;
      for (int k = 0; k < 5; ++k)
        if (phase.size() == 1 && phase[0] == kPhaseLetters[k]) p = k;
      if (!Read(w[at], t.fingerId) || p < 0 || !ReadCoordinate(w[at + 2], t.position.x) ||
          !ReadCoordinate(w[at + 3], t.position.y))
        return "t: finger " + std::to_string(i + 1) + " is not ID PHASE X Y";
      t.phase = static_cast<TouchPhase>(p);
      e.touches.push_back(t);
    }
  } else {
    return "unknown event " + Quoted(name);
  }
  return std::nullopt;
}

}  // namespace

// Compares floats exactly, with no tolerance, which suits values that Num writes without loss.
bool SameInput(const Input& a, const Input& b) {
  for (const KeyField& k : kKeys)
    if (a.*k.field != b.*k.field) return false;
  return a.mousePosition == b.mousePosition && a.mouseDown == b.mouseDown &&
         a.mouseHeld == b.mouseHeld && a.mouseUp == b.mouseUp && a.backKey == b.backKey &&
         a.menuKey == b.menuKey && a.wheelDelta == b.wheelDelta &&
         SameTouches(a.touches, b.touches);
}

// `before` must already have its edges cleared: events can set an edge but have no way to clear
// one that is still set there.
void DiffInput(const Input& before, const Input& now, uint64_t frame,
               std::vector<ReplayEvent>& out) {
  using K = ReplayEvent::Kind;
  // Follows what a player would hold after the events so far, so that later tests emit only what
  // those events do not already imply.
  Input made = before;
  auto add = [&](ReplayEvent e) {
    e.frame = frame;
    // Has to come before the push, which moves the event's contents away.
    ApplyEvent(e, made);
    out.push_back(std::move(e));
  };
  if (!(now.mousePosition == made.mousePosition))
    add({.kind = K::Pointer, .position = now.mousePosition});
  if (now.mouseDown) add({.kind = K::Down});
  if (now.mouseUp) add({.kind = K::Up});
  // Down and Up already changed made.mouseHeld, so this fires only where they leave it wrong. A
  // press and release in one frame ends with held false and needs nothing more; a release followed
  // by a new press ends with held true, but Up, applied last, left it false, so a "held 1"
  // follows.
  if (now.mouseHeld != made.mouseHeld) add({.kind = K::Held, .flag = now.mouseHeld});
  // Carries the complete new list rather than the changed fingers, so lifting the last finger is
  // written as "t 0".
  if (!SameTouches(now.touches, made.touches)) add({.kind = K::Touches, .touches = now.touches});
  if (now.backKey) add({.kind = K::Back});
  if (now.menuKey) add({.kind = K::Menu});
  if (now.wheelDelta != made.wheelDelta) add({.kind = K::Wheel, .value = now.wheelDelta});
  for (const KeyField& k : kKeys)
    if (now.*k.field) add({.kind = K::Key, .key = k.key});
}

// Edges are only ever set here; clearing them is left to BeginFrame, which must run between frames
// or a click would repeat.
void ApplyEvent(const ReplayEvent& e, Input& in) {
  using K = ReplayEvent::Kind;
  switch (e.kind) {
    case K::Pointer:
      in.mousePosition = e.position;
      break;
    case K::Down:
      in.mouseDown = in.mouseHeld = true;
      break;
    case K::Up:
      in.mouseUp = true;
      in.mouseHeld = false;
      break;
    case K::Held:
      in.mouseHeld = e.flag;
      break;
    case K::Touches:
      in.touches = e.touches;
      break;
    case K::Back:
      in.backKey = true;
      break;
    case K::Menu:
      in.menuKey = true;
      break;
    case K::Wheel:
      in.wheelDelta = e.value;
      break;
    case K::Key:
      in.*FieldOf(e.key).field = true;
      break;
  }
}

// Gives the line without its newline. The words must match those ParseEvent tests for, and the
// frame comes first because ParseReplay tells events from header lines by the leading digit.
std::string FormatEvent(const ReplayEvent& e) {
  using K = ReplayEvent::Kind;
  std::string s = std::to_string(e.frame) + ' ';
  switch (e.kind) {
    case K::Pointer:
      return s + "m " + Num(e.position.x) + ' ' + Num(e.position.y);
    case K::Down:
      return s + "down";
    case K::Up:
      return s + "up";
    case K::Held:
      return s + "held " + (e.flag ? "1" : "0");
    case K::Touches:
      s += "t " + std::to_string(e.touches.size());
      // Finger 3 with phase value 0 at (10, 20.5) makes the line end in "t 1 3 b 10 20.5".
      for (const Touch& t : e.touches)
        s += ' ' + std::to_string(t.fingerId) + ' ' + kPhaseLetters[static_cast<int>(t.phase)] +
             ' ' + Num(t.position.x) + ' ' + Num(t.position.y);
      return s;
    case K::Back:
      return s + "back";
    case K::Menu:
      return s + "menu";
    case K::Wheel:
      return s + "wheel " + Num(e.value);
    case K::Key:
      return s + "key " + FieldOf(e.key).name;
  }
  return s;
}

// The magic line must come first, as ParseReplay accepts nothing but blank and '#' lines before
// it. Scene and pref keys go out unquoted, so each has to be a single word to read back; the
// version may also be empty.
void WriteHeader(const ReplayHeader& h, std::ostream& out) {
  out << kMagic << ' ' << h.format << '\n'
      << "version " << h.version << '\n'
      << "seed " << h.seed << '\n'
      << "scene " << h.scene << '\n'
      << "level " << h.level << '\n'
      << "infinite " << (h.infinite ? 1 : 0) << '\n'
      << "ads " << (h.ads ? 1 : 0) << '\n'
      << "screen " << h.width << ' ' << h.height << '\n';
  if (h.limit) {
    char buf[40];
    // Seventeen significant digits bring a double back exactly. With no limit set, no line is
    // written and the parser leaves it unset.
    std::snprintf(buf, sizeof buf, "%.17g", *h.limit);
    out << "limit " << buf << '\n';
  }
  for (const auto& [key, value] : h.prefs) out << "pref " << key << ' ' << value << '\n';
}

ParsedReplay ParseReplay(std::string_view text) {
  ParsedReplay out;
  Replay& r = out.replay;
  ReplayHeader& h = r.header;
  h.version.clear();
  h.scene.clear();
  int lineNo = 0;
  bool sawMagic = false, sawEnd = false;
  // Returns a copy of what was read so far along with the error. lineNo is captured by reference,
  // so the message names the line being read at the time.
  auto fail = [&](const std::string& why) {
    out.error = "line " + std::to_string(lineNo) + ": " + why;
    return out;
  };
  const std::string pastTheEnd =
      " is past the " + std::to_string(L::kFrames) + " frames (a day) a replay may hold";
  if (text.size() > L::kBytes) {
    out.error = "larger than the " + std::to_string(L::kBytes >> 20) + " MiB a replay may take";
    return out;
  }
  // The <= lets a last line without a newline be read, after which `pos` becomes size + 1 and ends
  // the loop. For "a\nb", of size 3, `pos` goes 0, 2, 4.
  for (size_t pos = 0; pos <= text.size();) {
    const size_t nl = text.find('\n', pos);
    const std::string_view line = text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    const std::vector<std::string_view> w = Words(line);
    // Skipped lines have already been counted, so error messages keep the file's own numbering.
    if (w.empty() || w[0][0] == '#') continue;
    const std::string_view name = w[0];
    if (!sawMagic) {
      if (name != kMagic || w.size() != 2 || !Read(w[1], h.format))
        return fail("not a gemfall replay (it starts with \"gemfall-replay 1\")");
      if (h.format != ReplayHeader::kFormat)
        return fail("replay format " + std::to_string(h.format) + ", this build reads " +
                    std::to_string(ReplayHeader::kFormat));
      sawMagic = true;
      continue;
    }
    if (sawEnd) return fail("nothing may follow the end line");
    // Counts the values after the name. A known name with the wrong number of values matches no
    // branch and ends in the "cannot read" error.
    auto want = [&](size_t n) { return w.size() == n + 1; };
    if (name[0] >= '0' && name[0] <= '9') {
      ReplayEvent e;
      if (!Read(name, e.frame) || w.size() < 2) return fail("an event is FRAME NAME VALUES...");
      if (e.frame > L::kFrames) return fail("frame " + std::to_string(e.frame) + pastTheEnd);
      // Equal frames are fine, since one frame can give several events. InputPlayer relies on the
      // order: it stops at the first event of a later frame.
      if (!r.events.empty() && e.frame < r.events.back().frame)
        return fail("frame " + std::to_string(e.frame) + " comes after frame " +
                    std::to_string(r.events.back().frame));
      // Checked before adding, so exactly kEvents events are accepted, the same bound Record keeps
      // to.
      if (r.events.size() == L::kEvents)
        return fail("more than " + std::to_string(L::kEvents) + " events");
      if (auto why = ParseEvent(w, e)) return fail(*why);
      r.events.push_back(std::move(e));
    } else if (name == "version" && w.size() <= 2) {
      // Header lines are not tied to a place before the events. A repeated one replaces the
      // earlier value, except pref lines, which add up.
      h.version = w.size() == 2 ? w[1] : std::string_view();
    } else if (name == "seed" && want(1) && Read(w[1], h.seed)) {
    } else if (name == "scene" && want(1)) {
      h.scene = w[1];
    } else if (name == "level" && want(1)) {
      if (!Read(w[1], h.level) || h.level < BoardConst::minLevel || h.level > kLevelCount)
        return fail("level takes a level number from " + std::to_string(BoardConst::minLevel) +
                    " to " + std::to_string(kLevelCount));
    } else if ((name == "infinite" || name == "ads") && want(1) && (w[1] == "0" || w[1] == "1")) {
      (name == "ads" ? h.ads : h.infinite) = w[1] == "1";
    } else if (name == "screen" && want(2)) {
      if (!Read(w[1], h.width) || !Read(w[2], h.height) || h.width < 1 || h.height < 1 ||
          h.width > L::kScreenSide || h.height > L::kScreenSide)
        return fail("screen takes WIDTH HEIGHT, each from 1 to " +
                    std::to_string(L::kScreenSide) + " pixels");
    } else if (name == "limit" && want(1)) {
      double limit = 0;
      if (!Read(w[1], limit) || limit <= 0 || limit > L::kSeconds)
        return fail("limit takes a number of seconds up to a day");
      h.limit = limit;
    } else if (name == "pref" && want(2)) {
      int value = 0;
      if (!Read(w[2], value)) return fail("pref takes KEY VALUE, VALUE a whole number");
      if (h.prefs.size() == L::kPrefs)
        return fail("more than " + std::to_string(L::kPrefs) + " pref lines");
      // Copies the key, because the words are views into the caller's text and the replay may
      // outlive it.
      h.prefs.emplace_back(std::string(w[1]), value);
    } else if (name == "end" && want(1) && Read(w[1], r.endFrame)) {
      if (r.endFrame > L::kFrames) return fail("end " + std::to_string(r.endFrame) + pastTheEnd);
      // Checking the last event is enough, as events ascend and none may follow the end line.
      if (!r.events.empty() && r.endFrame < r.events.back().frame)
        return fail("the end comes before the last event");
      sawEnd = true;
    } else {
      return fail("cannot read " + Quoted(line));
    }
  }
  if (!sawMagic) return fail("empty: not a gemfall replay");
  if (h.scene.empty()) return fail("no scene line");
  // A session cut short (a crash) has no end line: it ran at least to its
  // last event.
  if (!sawEnd) r.endFrame = r.events.empty() ? 0 : r.events.back().frame;
  return out;
}

// Flushes the header at once, so a session that dies before its first event still leaves a
// readable file. The stream is held by reference and must outlive the recorder.
InputRecorder::InputRecorder(std::ostream& out, const ReplayHeader& header) : out_(out) {
  WriteHeader(header, out_);
  out_.flush();
}

void InputRecorder::Record(const Input& in, uint64_t frame) {
  if (full_ || finished_) return;
  scratch_.clear();
  DiffInput(before_, in, frame, scratch_);
  // Decided before anything is written, so a frame goes out whole or not at all. Once full, the
  // recorder ignores later frames.
  if (frame > L::kFrames || events_ + scratch_.size() > L::kEvents ||
      !std::all_of(scratch_.begin(), scratch_.end(), Recordable)) {
    full_ = true;
    return;
  }
  events_ += scratch_.size();
  for (const ReplayEvent& e : scratch_) out_ << FormatEvent(e) << '\n';
  if (!scratch_.empty()) out_.flush();
  // Makes the base for the next diff the state a player has after its own BeginFrame.
  before_ = in;
  before_.BeginFrame();
  // Moves on even when nothing changed, so that the end line also covers quiet frames at the end.
  lastFrame_ = frame;
}

// Also works after the recorder filled up, closing the file at the last frame kept. Further calls
// do nothing, so there is only one end line.
void InputRecorder::Finish() {
  if (finished_) return;
  finished_ = true;
  out_ << "end " << lastFrame_ << '\n';
  out_.flush();
}

// Call it once for each frame, ascending. `next_` never goes back, and the <= means that if frames
// are skipped, their events all land together in the next one asked for.
void InputPlayer::Apply(Input& in, uint64_t frame) {
  state_.BeginFrame();
  while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame)
    ApplyEvent(replay_.events[next_++], state_);
  in = state_;
}

}  // namespace gf
