#pragma once

namespace gf {

// Class-wide values of the game director that outlive a screen: which level
// and mode the next "GameScene" plays, and the sound settings. The title and
// the map set them before loading the game screen; GameManager derives from
// this so the values read as GameManager::lvlNo and so on.
struct GameStatics {
  static inline int lvlNo = 1;  // negative numbers select a tutorial
  static inline bool infiniteMode = false;
  static inline int bgmOrder = 0;  // which music track plays next
  static inline int bgmFx = 2;     // sound mode last read from the store
  static inline bool showAd = false;
  static inline bool onFX = true;  // sound effects on
};

}  // namespace gf
