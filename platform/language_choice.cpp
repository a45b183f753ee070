/*
 * Picks the language at construction and follows later changes of the setting through the
 * runtime's loadHook.
 */
#include "platform/language_choice.h"

#include <utility>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/tr.h"

namespace gf {

LanguageChoice::LanguageChoice(Runtime& rt, std::string forced, std::string system)
    : rt_(rt), applied_(CurrentSettings().language) {
  // Comes first because the setting or the forced value may resolve to the system language.
  Lang::SetSystem(std::move(system));
  std::string code = forced.empty() ? Lang::ForSetting(applied_) : Lang::Resolve(forced);
  if (code.empty()) code = "en";  // the command line refuses unknown ones before this
  Lang::Use(code);
  Log::Debug("language " + Lang::Current());
  // The hook captures this, so the destructor has to clear it.
  rt_.loadHook = [this](const std::string&) { OnScreenLoad(); };
}

LanguageChoice::~LanguageChoice() {
  rt_.loadHook = nullptr;
}

void LanguageChoice::OnScreenLoad() {
  const std::string& now = CurrentSettings().language;
  // Compares settings values, not languages, so a forced language lasts until the setting itself
  // changes.
  if (now == applied_) return;
  applied_ = now;
  const std::string code = Lang::ForSetting(now);
  if (code != Lang::Current()) {
    Lang::Use(code);
    Log::Debug("language " + Lang::Current());
  }
}

}  // namespace gf
