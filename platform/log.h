#pragma once

#include <string>
#include <string_view>

namespace gf {

// The debug log. Quiet unless enabled (--log). Messages may carry colour
// mark-up such as "<color=red>…</color>"; it becomes terminal colour when the
// output is a terminal and is stripped otherwise.
namespace Log {

void SetEnabled(bool on);
bool Enabled();

// Debug line; mark-up handled as above.
void Debug(std::string_view message);
// Same as Debug but also counted, so tests can see that an error was logged.
void Error(std::string_view message);
// Always printed to stderr, even when the log is quiet: things the player
// must be told (a damaged store set aside, no audio device, …).
void Notice(std::string_view message);

int ErrorCount();
void ResetCounts();

// Mark-up helpers.
std::string StripMarkup(std::string_view message);
std::string ToAnsi(std::string_view message);

}  // namespace Log
}  // namespace gf
