#pragma once

#include <string>

namespace gf::art {

// Path of DejaVu Sans (or DejaVu Sans Bold) as Debian installs it with the
// package fonts-dejavu-core. Empty, with a logged error naming the package,
// when the font is missing.
std::string FontPath(bool bold);

}  // namespace gf::art
