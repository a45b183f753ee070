#pragma once

#include <string>

namespace gf::art {

// The file of DejaVu Sans (or DejaVu Sans Bold) that text is set in: from the
// folder $GEMFALL_FONT_DIR when that is set (and nowhere else), else from the
// folders distributions install it to (Debian's package fonts-dejavu-core
// first), else whatever outline font fontconfig matches the name with.
// Empty when there is none, said once a run on stderr: the text is then drawn
// in the built-in letters.
std::string FontPath(bool bold);

}  // namespace gf::art
