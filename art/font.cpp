#include "art/font.h"

#include <filesystem>

#include "platform/log.h"

namespace gf::art {

std::string FontPath(bool bold) {
  const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  // Debian's path first; the others are where other distributions and local
  // installs put the same files.
  const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                        "/usr/share/fonts/TTF/", "/usr/local/share/fonts/"};
  for (const char* dir : dirs) {
    const std::string path = std::string(dir) + file;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  Log::Error(std::string("<color=red>font ") + file +
             " not found: install the Debian package fonts-dejavu-core</color>");
  return {};
}

}  // namespace gf::art
