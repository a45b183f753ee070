#pragma once

#include <optional>
#include <string>

namespace gf {

// Where the player's data lives: the --data-dir value when the app passes one,
// else GEMFALL_DATA_DIR, else $XDG_DATA_HOME/gemfall, else
// ~/.local/share/gemfall. The folder is created (mode 0700) when missing; if
// that fails the path is still returned and the store falls back to memory.
// Empty when there is no home to put it in.
std::string ResolveDataDir(std::optional<std::string> flag);

// Creates `dir` and any missing parents with mode 0700. On failure says why in
// `*error` (a sentence fragment naming the folder), and where the reason is
// the game's own words, in `*shown` the same in the player's language.
bool EnsureDataDir(const std::string& dir, std::string* error, std::string* shown = nullptr);

// `text` with its "%s" replaced by `path`; TrWithPath translates `format`
// first.
std::string ReplacePath(std::string text, const std::string& path);
std::string TrWithPath(const char* format, const std::string& path);

}  // namespace gf
