#pragma once

#include <string>
#include <string_view>
#include <vector>

// Translation of the texts a player sees. Wrap a text at the point it is
// shown: Tr("Play"), NTr("%d move", "%d moves", n) (pick the form, then format
// the count in as before). Names of objects, messages, stored keys and log
// lines stay in English and are not wrapped. TrNoop marks a text in a table
// for extraction; wrap it with Tr where it is shown.
//
// The English text is the key: with no catalogue, or with English chosen, a
// text comes back unchanged. Catalogues are gettext .mo files of the domain
// "gemfall" under <locale dir>/<lang>/LC_MESSAGES/.
namespace gf {

const char* Tr(const char* english);
const char* NTr(const char* singular, const char* plural, unsigned long n);
constexpr const char* TrNoop(const char* english) { return english; }
// `format` with its "%d" replaced by `n` in the game's own plain digits (no
// grouping, whatever the language): WithNumber(Tr("LEVEL %d"), 12).
std::string WithNumber(const char* format, long long n);

namespace Lang {

// The languages the game ships, English first: their codes and own names.
struct Language {
  const char* code;  // "en", "de", "fr"
  const char* name;  // "English", "Deutsch", "Français"
};
const std::vector<Language>& Available();

// The language the environment asks for, the usual way: LANGUAGE (a list,
// first one shipped wins) unless the locale is C/POSIX, then the first set of
// LC_ALL, LC_MESSAGES, LANG. "en" when none names a shipped language.
// `get` reads a variable (getenv in the game; a table in tests).
using EnvReader = const char* (*)(const char*);
std::string FromEnvironment(EnvReader get = nullptr);

// A shipped language code for `choice`: "de", "de_DE.UTF-8", "fr-CA", …;
// "system" or "" asks the environment. Empty when `choice` names no shipped
// language (the caller says so).
std::string Resolve(std::string_view choice);

// What the settings' "System" stands for in this run: the desktop's language
// for a player, English (the default) for scripts and tools.
void SetSystem(std::string code);
// The code a settings value stands for: a shipped language's code, or the
// system one for "system", "" and anything that names no shipped language.
std::string ForSetting(std::string_view setting);

// Turns translation on for `code` ("en" turns it off). The catalogue is looked
// for in `localeDir`, or when empty beside the program (../share/locale, the
// build tree's locale/) and in the install prefix. A missing or damaged
// catalogue logs one line and leaves the game in English. Returns the code in
// use afterwards. Works whether or not the system has that locale installed.
std::string Use(const std::string& code, const std::string& localeDir = {});

// One more folder Use looks in after those beside the program: the tests give
// it the build tree's catalogues, which the program itself never names.
void AddLocaleDir(std::string dir);

// The code in use ("en" until Use is called).
const std::string& Current();

}  // namespace Lang
}  // namespace gf
