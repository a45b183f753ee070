/*
 * Turns the text of a session script into a list of commands, checking it completely before any of
 * it can run. ParseScript cuts the text into trimmed lines and has ParseLine read each one by
 * itself. It then checks what a single line cannot show: whether the pointer is pressed at that
 * point, and how many frames the script has used so far. The first problem ends the parse with its
 * line number, which FormatScriptError puts behind the file name.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "platform/printable.h"

namespace gf {
namespace {

// Includes '\r', so scripts with CRLF line ends read the same.
constexpr std::string_view kSpace = " \t\r";

// Returns a view into `s`, empty when there is nothing but blanks.
std::string_view Trim(std::string_view s) {
  const size_t a = s.find_first_not_of(kSpace);
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(kSpace);
  return s.substr(a, b - a + 1);
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while ((i = s.find_first_not_of(kSpace, i)) != std::string_view::npos) {
    const size_t end = s.find_first_of(kSpace, i);
    out.push_back(s.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
    if (end == std::string_view::npos) break;
    i = end;
  }
  return out;
}

// A screen coordinate: finite, and small enough to stay finite as a float.
bool Number(std::string_view word, double& out) {
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out) &&
         std::fabs(out) <= std::numeric_limits<float>::max();
}

// Takes whole numbers only: "2.5" stops at the dot and fails, as does a value too large for int.
bool Count(std::string_view word, int& out) {
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && p == end;
}

std::string Quoted(std::string_view s) {
  return QuotedExcerpt(s);
}

// Reads one non-blank line into `cmd`; an error message otherwise.
std::optional<std::string> ParseLine(std::string_view line, ScriptCommand& cmd) {
  const std::vector<std::string_view> w = Words(line);
  // ParseScript skips blank lines, so there is a first word. It also trims the line, so the name
  // starts at offset 0, which the next line relies on.
  const std::string_view name = w[0];
  // Keeps inner blanks as written, so "tap Red Gem" names the object "Red Gem".
  const std::string_view rest = Trim(line.substr(name.size()));
  const size_t args = w.size() - 1;
  // Must come before any use of w[1] or w[2], since it is what proves those words exist.
  auto expect = [&](size_t n, const char* usage) -> std::optional<std::string> {
    if (args != n) return Printable(name) + " takes " + usage;
    return std::nullopt;
  };

  if (name == "tap" || name == "click") {
    cmd.kind = name == "tap" ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::Click;
    if (rest.empty()) return Printable(name) + " takes an object name";
    cmd.text = rest;
  } else if (name == "press" || name == "drag") {
    cmd.kind = name == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Drag;
    if (auto e = expect(2, "X Y (screen pixels)")) return e;
    double x = 0, y = 0;
    if (!Number(w[1], x) || !Number(w[2], y))
      return Printable(name) + ": " + Quoted(rest) + " is not two numbers";
    // Number has already refused values beyond a float's range, which keeps this cast in bounds.
    cmd.x = static_cast<float>(x);
    cmd.y = static_cast<float>(y);
  } else if (name == "release" || name == "dump" || name == "hash" || name == "sounds") {
    cmd.kind = name == "release" ? ScriptCommand::Kind::Release
               : name == "dump"  ? ScriptCommand::Kind::Dump
               : name == "hash"  ? ScriptCommand::Kind::Hash
                                 : ScriptCommand::Kind::Sounds;
    if (auto e = expect(0, "no arguments")) return e;
  } else if (name == "key") {
    cmd.kind = ScriptCommand::Kind::Key;
    using N = ScriptCommand::KeyName;
    static constexpr std::pair<std::string_view, N> kNames[] = {
        {"back", N::Back},   {"menu", N::Menu},   {"up", N::Up},
        {"down", N::Down},   {"left", N::Left},   {"right", N::Right},
        {"enter", N::Enter}, {"space", N::Space}, {"tab", N::Tab},
        {"pageup", N::PageUp}, {"pagedown", N::PageDown}, {"home", N::Home}, {"end", N::End}};
    constexpr const char* kUsage =
        "back or menu, or a play key (up, down, left, right, enter, space, tab, pageup, "
        "pagedown, home, end)";
    if (auto e = expect(1, kUsage)) return e;
    // Names match exactly, so "Up" or "UP" is refused.
    const auto* found = std::find_if(std::begin(kNames), std::end(kNames),
                                     [&](const auto& n) { return n.first == w[1]; });
    if (found == std::end(kNames))
      return std::string("key takes ") + kUsage + ", not " + Quoted(w[1]);
    cmd.key = found->second;
  } else if (name == "pad") {
    cmd.kind = ScriptCommand::Kind::Pad;
    static constexpr std::pair<std::string_view, PadButton> kButtons[] = {
        {"a", PadButton::A},       {"b", PadButton::B},       {"start", PadButton::Start},
        {"up", PadButton::Up},     {"down", PadButton::Down}, {"left", PadButton::Left},
        {"right", PadButton::Right}};
    constexpr const char* kUsage = "a, b, start, up, down, left or right";
    if (auto e = expect(1, kUsage)) return e;
    const auto* found = std::find_if(std::begin(kButtons), std::end(kButtons),
                                     [&](const auto& n) { return n.first == w[1]; });
    if (found == std::end(kButtons))
      return std::string("pad takes ") + kUsage + ", not " + Quoted(w[1]);
    cmd.pad = found->second;
  } else if (name == "wait") {
    cmd.kind = ScriptCommand::Kind::Wait;
    if (auto e = expect(1, "SECONDS")) return e;
    // An hour of game time is already 108000 frames.
    if (!Number(w[1], cmd.seconds) || cmd.seconds < 0 || cmd.seconds > 3600)
      return "wait: " + Quoted(w[1]) + " is not a number of seconds from 0 to 3600";
  } else if (name == "frames") {
    cmd.kind = ScriptCommand::Kind::Frames;
    if (auto e = expect(1, "a frame count")) return e;
    if (!Count(w[1], cmd.frames) || cmd.frames < 0 || cmd.frames > 1000000)
      return "frames: " + Quoted(w[1]) + " is not a whole number from 0 to 1000000";
  } else if (name == "shot") {
    cmd.kind = ScriptCommand::Kind::Shot;
    // Five characters at least, so ".png" with no name before it is refused. The ending must be
    // lower case.
    if (rest.size() < 5 || rest.substr(rest.size() - 4) != ".png") return "shot takes a FILE.png";
    cmd.text = rest;
  } else {
    return "unknown command " + Quoted(name);
  }
  return std::nullopt;
}

}  // namespace

ParsedScript ParseScript(std::string_view text) {
  ParsedScript out;
  if (text.size() > kScriptMaxBytes) {
    out.error = ScriptError{1, "larger than the " + std::to_string(kScriptMaxBytes >> 20) +
                                   " MiB a script may take"};
    return out;
  }
  // Follows the button from line to line as the script would move it; only press and release
  // change it, as tap and click let go again themselves.
  bool held = false;
  int lineNo = 0;
  long long frames = 0;
  for (size_t pos = 0; pos <= text.size();) {
    const size_t nl = text.find('\n', pos);
    const std::string_view line =
        Trim(text.substr(pos, nl == std::string_view::npos ? nl : nl - pos));
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // Only a '#' that starts the trimmed line makes a comment; further along it belongs to the
    // argument.
    if (line.empty() || line[0] == '#') continue;
    ScriptCommand cmd;
    cmd.line = lineNo;
    if (auto message = ParseLine(line, cmd)) {
      out.error = ScriptError{lineNo, *message};
      return out;
    }
    using K = ScriptCommand::Kind;
    // Tested against the state before this command; `held` changes only after the checks have
    // passed.
    std::optional<std::string> order;
    if ((cmd.kind == K::Drag || cmd.kind == K::Release) && !held)
      order = std::string(cmd.kind == K::Drag ? "drag" : "release") + " with nothing pressed";
    else if ((cmd.kind == K::Press || cmd.kind == K::Tap || cmd.kind == K::Click) && held)
      order = std::string(cmd.kind == K::Press ? "press" : cmd.kind == K::Tap ? "tap" : "click") +
              " while already pressed; release first";
    if (order) {
      out.error = ScriptError{lineNo, *order};
      return out;
    }
    // A wait is rounded up to whole frames: 0.05 seconds is 1.5 frames and counts as 2. Commands
    // other than wait and frames count as one each, even those that only print.
    frames += cmd.kind == K::Frames ? cmd.frames
              : cmd.kind == K::Wait  ? static_cast<long long>(std::ceil(cmd.seconds * 30))
                                     : 1;
    // Checked at each command, so the sum stops growing soon after the limit of 2592000. Three
    // lines of "frames 1000000" fail on the third.
    if (frames > kScriptMaxFrames) {
      out.error = ScriptError{lineNo, "the script runs longer than a day of game time (" +
                                          std::to_string(kScriptMaxFrames) + " frames)"};
      return out;
    }
    if (cmd.kind == K::Press) held = true;
    if (cmd.kind == K::Release) held = false;
    out.commands.push_back(std::move(cmd));
  }
  return out;
}

// Escapes only the file name, because ParseLine already escaped the script text it put in the
// message.
std::string FormatScriptError(std::string_view file, const ScriptError& error) {
  return Printable(file) + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace gf
