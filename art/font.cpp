#include "art/font.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/log.h"

namespace gf::art {
namespace {

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The outline font fontconfig picks for the face: DejaVu itself wherever the
// system keeps it, or its stand-in on a system without it.
std::string Fontconfig(bool bold) {
  struct ConfigCloser {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
  };
  struct PatternCloser {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
  };
  const std::unique_ptr<FcConfig, ConfigCloser> config(FcInitLoadConfigAndFonts());
  if (!config) return {};
  const std::unique_ptr<FcPattern, PatternCloser> pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans")));
  if (!pattern) return {};
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const std::unique_ptr<FcPattern, PatternCloser> match(
      FcFontMatch(config.get(), pattern.get(), &result));
  FcChar8* file = nullptr;
  FcBool outline = FcFalse;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return {};
  if (FcPatternGetBool(match.get(), FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
    return {};
  std::string path(reinterpret_cast<const char*>(file));
  return IsFile(path) ? path : std::string();
}

void SayNoFont(const std::string& why) {
  static std::atomic<bool> said{false};
  if (!said.exchange(true)) Log::Notice(why + "; text is drawn in the built-in letters");
}

}  // namespace

std::string FontPath(bool bold) {
  const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  if (const char* own = std::getenv("GEMFALL_FONT_DIR"); own && *own) {
    const std::string path = (std::filesystem::path(own) / file).string();
    if (IsFile(path)) return path;
    SayNoFont(std::string("no ") + file + " in GEMFALL_FONT_DIR (" + own + ")");
    return {};
  }
  // Debian's path first; the others are where other distributions and local
  // installs put the same files.
  const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                        "/usr/share/fonts/TTF/", "/usr/local/share/fonts/"};
  for (const char* dir : dirs) {
    const std::string path = std::string(dir) + file;
    if (IsFile(path)) return path;
  }
  if (std::string path = Fontconfig(bold); !path.empty()) {
    Log::Debug(std::string(file) + " is not in the usual folders; fontconfig gave " + path);
    return path;
  }
  SayNoFont(std::string("no font found (") + file +
            " nor any through fontconfig): install the Debian package fonts-dejavu-core");
  return {};
}

}  // namespace gf::art
