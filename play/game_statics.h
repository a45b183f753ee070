#pragma once

namespace gf {

// Class-wide values of the game director that outlive a screen: which level
// and mode "GameScene" plays, and the sound settings. The level and mode are
// views of the GameChoice the game screen's load was given (play/
// game_choice.h: the screen's builder puts it here before anything is made;
// an endless run then counts its stages in lvlNo). GameManager derives from
// this because the rules name these as the director's own fields, read as
// GameManager::lvlNo and unqualified in its member functions.
struct GameStatics {
  static inline int lvlNo = 1;  // negative numbers select a tutorial
  static inline bool infiniteMode = false;
  static inline int bgmOrder = 0;  // which music track plays next
  static inline int bgmFx = 2;     // sound mode last read from the store
  static inline bool showAd = false;
  static inline bool onFX = true;  // sound effects on
};

}  // namespace gf
