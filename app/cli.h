#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/options.h"

namespace gf {

// Reads argv into `options`. Returns nothing when the program should go on,
// else the status to exit with: 0 after --help or --version (printed to
// `out`), kUsageError after an unknown flag or a bad value (a one-line error
// and the usage printed to `err`).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace gf
