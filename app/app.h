#pragma once

#include <iosfwd>

#include "app/options.h"

namespace gf {

// Runs what the options ask for and returns the exit status.
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gf
