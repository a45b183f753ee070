/*
 * Writes messages to stderr, with colour mark-up turned into terminal codes or dropped. Debug and
 * Error print only while the log is enabled, Notice regardless. Emit chooses between ToAnsi and
 * StripMarkup, and both are built on Walk, which cuts a message into text and tags. The enabled
 * flag and the error count are shared by the whole process.
 */
#include "platform/log.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace gf::Log {
namespace {

bool gEnabled = false;
int gErrors = 0;

// Calls fn(text) for plain runs and fn2(colour or "") for each opening tag
// ("" for a closing tag).
template <class Text, class Tag>
void Walk(std::string_view s, Text text, Tag tag) {
  size_t i = 0;
  while (i < s.size()) {
    size_t open = s.find('<', i);
    if (open == std::string_view::npos) {
      text(s.substr(i));
      return;
    }
    text(s.substr(i, open - i));
    if (s.compare(open, 7, "<color=") == 0) {
      size_t close = s.find('>', open);
      if (close != std::string_view::npos) {
        // In "<color=red>" the name starts 7 characters after '<' and is 10 - 0 - 7 = 3 long.
        tag(s.substr(open + 7, close - open - 7));
        i = close + 1;
        continue;
      }
    } else if (s.compare(open, 8, "</color>") == 0) {
      tag(std::string_view{});
      i = open + 8;
      continue;
    }
    // Any other '<', or a colour tag with no '>', is ordinary text. "a<b" comes out as "a", "<"
    // and "b", and stepping one character on keeps the loop from finding the same '<' again.
    text(s.substr(open, 1));
    i = open + 1;
  }
}

const char* AnsiFor(std::string_view colour) {
  if (colour == "red") return "\x1b[31m";
  if (colour == "green") return "\x1b[32m";
  if (colour == "yellow") return "\x1b[33m";
  if (colour == "blue") return "\x1b[34m";
  if (colour == "cyan") return "\x1b[36m";
  if (colour == "magenta") return "\x1b[35m";
  // A colour name not listed above still stands out, as bold.
  return "\x1b[1m";
}

void Emit(FILE* out, std::string_view message) {
  const bool tty = isatty(fileno(out));
  std::string line = tty ? ToAnsi(message) : StripMarkup(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), out);
}

}  // namespace

void SetEnabled(bool on) {
  gEnabled = on;
}
bool Enabled() {
  return gEnabled;
}

void Debug(std::string_view message) {
  if (gEnabled) Emit(stderr, message);
}

void Error(std::string_view message) {
  // Counted before the flag is tested, so errors show up in ErrorCount even when the log is quiet.
  ++gErrors;
  if (gEnabled) Emit(stderr, message);
}

void Notice(std::string_view message) {
  Emit(stderr, message);
}

int ErrorCount() {
  return gErrors;
}
void ResetCounts() {
  gErrors = 0;
}

std::string StripMarkup(std::string_view message) {
  std::string out;
  Walk(
      message, [&](std::string_view t) { out += t; }, [](std::string_view) {});
  return out;
}

std::string ToAnsi(std::string_view message) {
  std::string out;
  // An empty name resets all styling, so a closing tag inside another colour ends the outer one
  // too.
  Walk(
      message, [&](std::string_view t) { out += t; },
      [&](std::string_view colour) { out += colour.empty() ? "\x1b[0m" : AnsiFor(colour); });
  return out;
}

}  // namespace gf::Log
