#include "art/font.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <type_traits>

#include "platform/log.h"

namespace gf::art {
namespace {

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// fontconfig is asked only when DejaVu is in none of the usual folders, so
// it is opened then, by its soname, rather than linked: linked, it and the
// five libraries under it (FreeType, libpng, expat, zlib, brotli) were loaded
// and relocated at every start, some 2 ms of every headless command.
struct FontconfigApi {
  decltype(&FcInitLoadConfigAndFonts) initLoadConfigAndFonts = nullptr;
  decltype(&FcConfigDestroy) configDestroy = nullptr;
  decltype(&FcNameParse) nameParse = nullptr;
  decltype(&FcPatternDestroy) patternDestroy = nullptr;
  decltype(&FcPatternAddBool) patternAddBool = nullptr;
  decltype(&FcConfigSubstitute) configSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
  decltype(&FcFontMatch) fontMatch = nullptr;
  decltype(&FcPatternGetString) patternGetString = nullptr;
  decltype(&FcPatternGetBool) patternGetBool = nullptr;
};

// The table, or null where the library or one of its functions is missing
// (said once in the log). Kept open for the rest of the run.
const FontconfigApi* Fc() {
  static const FontconfigApi* api = [] () -> const FontconfigApi* {
    void* lib = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      Log::Debug(std::string("fontconfig not opened: ") + dlerror());
      return nullptr;
    }
    static FontconfigApi fc;
    bool all = true;
    auto bind = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      all = all && fn;
    };
    bind(fc.initLoadConfigAndFonts, "FcInitLoadConfigAndFonts");
    bind(fc.configDestroy, "FcConfigDestroy");
    bind(fc.nameParse, "FcNameParse");
    bind(fc.patternDestroy, "FcPatternDestroy");
    bind(fc.patternAddBool, "FcPatternAddBool");
    bind(fc.configSubstitute, "FcConfigSubstitute");
    bind(fc.defaultSubstitute, "FcDefaultSubstitute");
    bind(fc.fontMatch, "FcFontMatch");
    bind(fc.patternGetString, "FcPatternGetString");
    bind(fc.patternGetBool, "FcPatternGetBool");
    if (!all) Log::Debug("fontconfig lacks a function the game asks it for");
    return all ? &fc : nullptr;
  }();
  return api;
}

// The outline font fontconfig picks for the face: DejaVu itself wherever the
// system keeps it, or its stand-in on a system without it.
std::string Fontconfig(bool bold) {
  const FontconfigApi* fc = Fc();
  if (!fc) return {};
  const auto configCloser = [fc](FcConfig* c) { fc->configDestroy(c); };
  const auto patternCloser = [fc](FcPattern* p) { fc->patternDestroy(p); };
  using Pattern = std::unique_ptr<FcPattern, decltype(patternCloser)>;
  const std::unique_ptr<FcConfig, decltype(configCloser)> config(fc->initLoadConfigAndFonts(),
                                                                 configCloser);
  if (!config) return {};
  const Pattern pattern(
      fc->nameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans")),
      patternCloser);
  if (!pattern) return {};
  fc->patternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  fc->configSubstitute(config.get(), pattern.get(), FcMatchPattern);
  fc->defaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const Pattern match(fc->fontMatch(config.get(), pattern.get(), &result), patternCloser);
  FcChar8* file = nullptr;
  FcBool outline = FcFalse;
  if (!match || fc->patternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return {};
  if (fc->patternGetBool(match.get(), FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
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
