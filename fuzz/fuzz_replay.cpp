/*
 * Checks the replay reader on arbitrary bytes in stages, each relying on the one before. A refusal
 * only has its message checked. A parsed replay is held to the limits, written out and parsed
 * again, and then a shortened copy is played twice without a screen to compare the final state
 * hashes. The first broken promise ends the run with its text.
 */
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>

#include "app/replay_command.h"
#include "app/replay_file.h"
#include "fuzz/fuzz_targets.h"
#include "platform/log.h"

namespace gf::fuzz {
namespace {

using L = ReplayLimits;

// The file the recorder would write for `r`.
std::string Written(const Replay& r) {
  std::ostringstream out;
  WriteHeader(r.header, out);
  for (const ReplayEvent& e : r.events) out << FormatEvent(e) << '\n';
  out << "end " << r.endFrame << '\n';
  return out.str();
}

// A NaN coordinate fails both comparisons, so it counts as out of range.
bool Near(Vec2 p) {
  return std::fabs(p.x) <= L::kCoordinate && std::fabs(p.y) <= L::kCoordinate;
}

// Every bound the reader promises; the player and the game rely on them.
std::string CheckBounds(const Replay& r) {
  const ReplayHeader& h = r.header;
  if (r.endFrame > L::kFrames) return "an end frame past a day: " + std::to_string(r.endFrame);
  if (r.events.size() > L::kEvents) return "more events than a replay holds";
  if (h.prefs.size() > L::kPrefs) return "more pref lines than a replay holds";
  if (h.width < 1 || h.height < 1 || h.width > L::kScreenSide || h.height > L::kScreenSide)
    return "a screen of " + std::to_string(h.width) + " x " + std::to_string(h.height);
  // Asked as a negated range so that a NaN limit, which fails every comparison, is refused too.
  if (h.limit && !(*h.limit > 0 && *h.limit <= L::kSeconds)) return "a limit out of range";
  uint64_t last = 0;
  for (const ReplayEvent& e : r.events) {
    // Several events may share a frame: 3, 3, 7 passes, while 3, 2 does not.
    if (e.frame < last || e.frame > r.endFrame) return "events out of order or past the end";
    last = e.frame;
    // The finiteness test is needed because a NaN would slip through the greater-than test after
    // it.
    if (!Near(e.position) || !std::isfinite(e.value) || std::fabs(e.value) > L::kWheel)
      return "an event value out of range: " + FormatEvent(e);
    if (e.touches.size() > L::kFingers) return "too many fingers: " + FormatEvent(e);
    for (const Touch& t : e.touches)
      if (!Near(t.position)) return "a finger off every screen: " + FormatEvent(e);
  }
  return {};
}

}  // namespace

std::string FuzzReplay(const uint8_t* data, size_t size) {
  Log::SetEnabled(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Counts one more than the newlines, so an error may point at the empty line after a final
  // newline.
  int lines = 1;
  for (char c : text) lines += c == '\n';

  const ParsedReplay parsed = ParseReplay(text);
  if (parsed.error) {
    const std::string& e = *parsed.error;
    if (e.empty()) return "refused without a reason";
    if (e.size() > 240) return "an error message of " + std::to_string(e.size()) + " bytes";
    // The cast keeps bytes from 0x80 up from turning negative where char is signed and being taken
    // for control bytes.
    for (char c : e)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
        return "a control byte in the error message: " + e;
    if (e.rfind("line ", 0) == 0 && std::stoi(e.substr(5)) > lines)
      return "an error past the last line: " + e;
    return {};
  }
  const Replay& replay = parsed.replay;
  if (auto bad = CheckBounds(replay); !bad.empty()) return bad;

  // What the recorder writes for it reads back as the same replay.
  const std::string written = Written(replay);
  const ParsedReplay again = ParseReplay(written);
  if (again.error) return "the replay as written back does not parse: " + *again.error;
  // Comparing the two texts covers the header, each event and the end frame without a
  // field-by-field comparison.
  if (Written(again.replay) != written) return "the replay changes when written and read again";

  // Played on the game, the first few seconds of it: twice, to the same end.
  constexpr uint64_t kPlayed = 150;
  Replay shortened = replay;
  shortened.endFrame = std::min<uint64_t>(replay.endFrame, kPlayed);
  // Events past the new end must go, or the copy would break the order rule checked above. With an
  // end frame of 9000 the copy ends at 150 and keeps an event on frame 150 but not one on 151.
  std::erase_if(shortened.events,
                [&](const ReplayEvent& e) { return e.frame > shortened.endFrame; });
  const ReplayOutcome first = ReplayHeadless(shortened);
  const ReplayOutcome second = ReplayHeadless(shortened);
  if (first.report.stateHash != second.report.stateHash)
    return "the same replay ends in two states";
  if (first.report.score < 0 || first.report.moves < 0) return "a negative score or move count";
  return {};
}

}  // namespace gf::fuzz
