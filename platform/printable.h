#pragma once

#include <string>
#include <string_view>

namespace gf {

// Text taken from a file or a command line, made safe to print on a
// terminal: control bytes (tab, escape, carriage return, the C1 controls)
// and bytes that are not UTF-8 come out as \xNN and a backslash as \\, so
// that a file cannot move the cursor, retitle the window or hide a line.
// Printable UTF-8 passes unchanged.
std::string Printable(std::string_view text);

// A piece of a file in a message: Printable, in double quotes, and cut short
// after `shown` bytes with "..." behind the quotes.
std::string QuotedExcerpt(std::string_view text, size_t shown = 60);

}  // namespace gf
