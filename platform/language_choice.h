#pragma once

#include <string>

namespace gf {

class Runtime;

// The language the game speaks over a run. At start: `forced` when given
// (--lang: a code or "system"), else the settings' "language". "System" (or
// a value that names no shipped language) means `system`: the desktop's
// language for a player, English for scripts and tools. A choice made later
// in the settings takes effect at the next screen load, so no screen ever
// shows two languages; until then, `forced` holds for the run.
class LanguageChoice {
 public:
  LanguageChoice(Runtime& rt, std::string forced, std::string system);
  ~LanguageChoice();
  LanguageChoice(const LanguageChoice&) = delete;
  LanguageChoice& operator=(const LanguageChoice&) = delete;

 private:
  void OnScreenLoad();

  Runtime& rt_;
  std::string applied_;  // the settings value the language last followed
};

}  // namespace gf
