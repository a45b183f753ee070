#include "platform/tr.h"

#include <libintl.h>
#include <locale.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/read_file.h"

// Bumped by glibc whenever catalogues must be looked up again; a changed
// LANGUAGE needs the same.
extern "C" int _nl_msg_cat_cntr;

namespace gf {
namespace {

constexpr const char* kDomain = "gemfall";

std::string& SystemCode() {
  static std::string code = "en";
  return code;
}

std::string& CurrentCode() {
  static std::string code = "en";
  return code;
}

bool English() { return CurrentCode() == "en"; }

std::string_view LanguagePart(std::string_view locale) {
  // "de_DE.UTF-8@euro" -> "de"; "fr-CA" -> "fr".
  const size_t cut = locale.find_first_of("_-.@");
  return locale.substr(0, cut);
}

bool Shipped(std::string_view code) {
  for (const Lang::Language& l : Lang::Available())
    if (code == l.code) return true;
  return false;
}

bool IsPlainLocale(std::string_view locale) {
  return locale == "C" || locale == "POSIX" || LanguagePart(locale) == "C";
}

std::vector<std::string>& ExtraDirs() {
  static std::vector<std::string> dirs;
  return dirs;
}

std::vector<std::filesystem::path> LocaleDirs() {
  std::vector<std::filesystem::path> dirs;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path bin = exe.parent_path();
    dirs.push_back(bin / ".." / "share" / "locale");  // installed: <prefix>/bin/gemfall
    dirs.push_back(bin / ".." / "locale");            // build tree: <build>/app/gemfall
  }
  for (const std::string& dir : ExtraDirs()) dirs.emplace_back(dir);
#ifdef GEMFALL_INSTALL_LOCALE_DIR
  dirs.emplace_back(GEMFALL_INSTALL_LOCALE_DIR);
#endif
  return dirs;
}

std::filesystem::path CatalogueIn(const std::filesystem::path& dir, const std::string& code) {
  return dir / code / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
}

// gettext trusts a catalogue's tables: where a file was cut short or
// damaged it reads offsets past its end as they stand, and shows blank texts
// or a mix of two languages. So the game reads the file first and hands it
// over only when its header, its tables and every text they point at lie
// within it (the layout of GNU .mo files: a magic word in either byte order,
// a revision, then the count and the offsets of the tables).
constexpr uint32_t kMoMagic = 0x950412de;
constexpr size_t kMaxCatalogueBytes = 8u << 20;

bool CatalogueIsWhole(const std::string& bytes) {
  const uint64_t size = bytes.size();
  if (size < 28) return false;
  uint32_t magic = 0;
  std::memcpy(&magic, bytes.data(), 4);
  const bool swap = magic != kMoMagic;
  if (swap && __builtin_bswap32(magic) != kMoMagic) return false;
  auto word = [&](uint64_t at) -> uint64_t {
    uint32_t w = 0;
    std::memcpy(&w, bytes.data() + at, 4);
    return swap ? __builtin_bswap32(w) : w;
  };
  if ((word(4) >> 16) > 1) return false;  // a revision gettext does not know
  const uint64_t count = word(8), originals = word(12), translations = word(16);
  const uint64_t hashSize = word(20), hashAt = word(24);
  if (originals + 8 * count > size || translations + 8 * count > size ||
      hashAt + 4 * hashSize > size)
    return false;
  for (const uint64_t table : {originals, translations})
    for (uint64_t i = 0; i < count; ++i) {
      const uint64_t length = word(table + 8 * i), at = word(table + 8 * i + 4);
      if (at + length >= size || bytes[at + length] != '\0') return false;
    }
  for (uint64_t i = 0; i < hashSize; ++i)
    if (word(hashAt + 4 * i) > count) return false;
  return true;
}

void SwitchOff() {
  CurrentCode() = "en";
  ++_nl_msg_cat_cntr;
}

}  // namespace

const char* Tr(const char* english) {
  if (English() || english == nullptr || english[0] == '\0') return english;
  return dgettext(kDomain, english);
}

const char* NTr(const char* singular, const char* plural, unsigned long n) {
  if (English()) return n == 1 ? singular : plural;
  return dngettext(kDomain, singular, plural, n);
}

std::string WithNumber(const char* format, long long n) {
  std::string out = format ? format : "";
  if (const size_t at = out.find("%d"); at != std::string::npos)
    out.replace(at, 2, std::to_string(n));
  return out;
}

namespace Lang {

const std::vector<Language>& Available() {
  static const std::vector<Language> all = {
      {"en", "English"}, {"de", "Deutsch"}, {"fr", "Français"}};
  return all;
}

std::string FromEnvironment(EnvReader get) {
  if (get == nullptr) get = [](const char* name) -> const char* { return std::getenv(name); };
  auto value = [&](const char* name) -> std::string_view {
    const char* v = get(name);
    return v ? std::string_view(v) : std::string_view();
  };
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = value(name);
    if (!locale.empty()) break;
  }
  if (locale.empty() || IsPlainLocale(locale)) return "en";

  std::string_view list = value("LANGUAGE");
  while (!list.empty()) {
    const size_t cut = list.find(':');
    const std::string_view part = LanguagePart(list.substr(0, cut));
    if (Shipped(part)) return std::string(part);
    if (cut == std::string_view::npos) break;
    list.remove_prefix(cut + 1);
  }
  const std::string_view code = LanguagePart(locale);
  return Shipped(code) ? std::string(code) : "en";
}

std::string Resolve(std::string_view choice) {
  if (choice.empty() || choice == "system") return FromEnvironment();
  const std::string_view code = LanguagePart(choice);
  return Shipped(code) ? std::string(code) : std::string();
}

void SetSystem(std::string code) {
  SystemCode() = Shipped(code) ? std::move(code) : "en";
}

std::string ForSetting(std::string_view setting) {
  if (setting.empty() || setting == "system") return SystemCode();
  const std::string code = Resolve(setting);
  return code.empty() ? SystemCode() : code;
}

void AddLocaleDir(std::string dir) {
  for (const std::string& known : ExtraDirs())
    if (known == dir) return;
  ExtraDirs().push_back(std::move(dir));
}

std::string Use(const std::string& code, const std::string& localeDir) {
  if (code == "en" || !Shipped(code)) {
    SwitchOff();
    return CurrentCode();
  }
  std::vector<std::filesystem::path> dirs;
  if (!localeDir.empty())
    dirs.emplace_back(localeDir);
  else
    dirs = LocaleDirs();
  std::filesystem::path found;
  for (const std::filesystem::path& dir : dirs) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(CatalogueIn(dir, code), ec)) {
      found = dir;
      break;
    }
  }
  if (found.empty()) {
    SwitchOff();
    Log::Notice("No translations for \"" + code + "\" found (" + kDomain +
                ".mo); the game stays in English.");
    return CurrentCode();
  }

  const std::string file = CatalogueIn(found, code).lexically_normal().string();
  std::string bytes, why;
  if (!ReadFileCapped(file, kMaxCatalogueBytes, &bytes, &why) || !CatalogueIsWhole(bytes)) {
    SwitchOff();
    Log::Notice("The translations in " + file + " could not be read; the game stays in English.");
    return CurrentCode();
  }

  // gettext picks the catalogue from LANGUAGE, which it reads only when the
  // messages locale is not plain C. C.UTF-8 is always there and is not plain
  // C, so the choice works without the language's own locale installed.
  // Numbers keep their C format: only the messages category changes.
  if (!setlocale(LC_MESSAGES, "C.UTF-8") && !setlocale(LC_MESSAGES, "C.utf8"))
    setlocale(LC_MESSAGES, "");
  setenv("LANGUAGE", code.c_str(), 1);
  bindtextdomain(kDomain, std::filesystem::absolute(found).lexically_normal().c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  CurrentCode() = code;
  ++_nl_msg_cat_cntr;

  // A loaded catalogue answers the empty text with its header.
  const char* header = dgettext(kDomain, "");
  if (header == nullptr || header[0] == '\0') {
    SwitchOff();
    Log::Notice("The translations in " + file + " could not be read; the game stays in English.");
  } else {
    Log::Debug("translations from " + file);
  }
  return CurrentCode();
}

const std::string& Current() { return CurrentCode(); }

}  // namespace Lang
}  // namespace gf
