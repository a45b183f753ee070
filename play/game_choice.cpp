/*
 * Hands a GameChoice through the runtime's screen argument and unpacks it into GameStatics on
 * arrival.
 */
#include "play/game_choice.h"

#include <any>

#include "platform/runtime.h"

namespace gf {

void LoadGameScreen(Runtime& rt, const GameChoice& choice) {
  rt.LoadScreen(kGameScreen, choice);
}

bool LoadGameScreenNow(Runtime& rt, const GameChoice& choice) {
  return rt.LoadScreenNow(kGameScreen, choice);
}

GameChoice ApplyGameChoice(const Runtime& rt) {
  // The pointer form yields null for an empty or differently typed argument, leaving the fields
  // untouched.
  if (const auto* given = std::any_cast<GameChoice>(&rt.screenArg())) {
    GameStatics::lvlNo = given->lvlNo;
    GameStatics::infiniteMode = given->infiniteMode;
    GameStatics::showAd = given->showAd;
  }
  return GameChoice::Current();
}

}  // namespace gf
