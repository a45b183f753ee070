#pragma once

#include "play/game_statics.h"

namespace gf {

class Runtime;

// What the game screen plays: the level (negative: a tutorial; 1 in an
// endless run) and the mode, and whether an interstitial may come first.
// The title, the map, the game's own menus and the commands hand one to the
// game screen's load; the screen puts it into the class-wide fields
// (GameStatics) before anything on it is made, and those stay its views.
struct GameChoice {
  int lvlNo = 1;
  bool infiniteMode = false;
  bool showAd = false;

  static GameChoice Level(int n, bool showAd = false) { return {n, false, showAd}; }
  static GameChoice Endless() { return {1, true, false}; }
  // What the class-wide fields say now.
  static GameChoice Current() {
    return {GameStatics::lvlNo, GameStatics::infiniteMode, GameStatics::showAd};
  }
  bool operator==(const GameChoice&) const = default;
};

inline constexpr const char* kGameScreen = "GameScene";

// Loads the game screen with `choice`: at the end of the frame, or now
// (for start-up, commands and tests, never from inside a frame).
void LoadGameScreen(Runtime& rt, const GameChoice& choice);
bool LoadGameScreenNow(Runtime& rt, const GameChoice& choice);

// Called first by the game screen's builder: the choice its load was given,
// put into the class-wide fields. A load without one (a test that set the
// fields itself) plays what they say.
GameChoice ApplyGameChoice(const Runtime& rt);

}  // namespace gf
