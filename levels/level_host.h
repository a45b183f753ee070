#pragma once

namespace gf {

class GemSupply;

// What the level catalogue needs of the game director on its object. The
// director (a component on the same object) implements it; the catalogue
// finds it there.
class LevelHost {
 public:
  virtual ~LevelHost() = default;
  virtual GemSupply& Supply() = 0;
  // The display set-up that follows the arrange step.
  virtual void InitUI() = 0;
  // Opens the level for input.
  virtual void LevelReady() = 0;
};

}  // namespace gf
