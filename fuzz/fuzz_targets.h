#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gf::fuzz {

// Each target takes one input of arbitrary bytes and returns what went wrong
// with it: empty when every promise held. A crash, a hang or a sanitizer
// report is a failure too, of course; the text is for the promises a crash
// would not show (an exit status outside the documented ones, a value the
// game would read back wrong).
//
// The libFuzzer entry points in fuzz/targets/ abort on a non-empty answer;
// tests/fuzz/ replays every kept input through the same functions under GCC.

// A board file for `gemfall lab`: parsed, written back and parsed again, then
// (when it parses) played as a scan or one swap chosen from the bytes.
std::string FuzzBoardFile(const uint8_t* data, size_t size);

// A session script for `gemfall script`, parsed and checked against what the
// parser promises about the commands it hands out.
std::string FuzzScript(const uint8_t* data, size_t size);

// A replay file for `gemfall replay`: parsed; a refusal is one short line
// without control bytes; what parses keeps within every bound of
// ReplayLimits, reads back the same when written again, and plays its first
// seconds on the game to the same state twice.
std::string FuzzReplay(const uint8_t* data, size_t size);

// A command line: the bytes split at NUL into at most kMaxArgs arguments
// after "gemfall". Parsing may only go on, or exit with 0 or 2; a prefs,
// levels or lab command that parses is run on a store and board of the
// target's own (never on a path taken from the bytes).
inline constexpr size_t kMaxArgs = 24;
std::string FuzzCommandLine(const uint8_t* data, size_t size);

// The progress store opened on arbitrary bytes: they become prefs.sqlite3 in
// a fresh folder (from a write-ahead-log header on, if one appears in them,
// prefs.sqlite3-wal). Opening, reading and writing never fail in a way the
// game sees, a damaged file is kept aside byte for byte, and what was saved
// reads back after a restart.
std::string FuzzStore(const uint8_t* data, size_t size);

}  // namespace gf::fuzz
