#pragma once

#include <string>

#include "board/gem_supply.h"
#include "levels/level_host.h"
#include "levels/tutorial_host.h"
#include "platform/math.h"
#include "support/recording_director.h"

namespace gf::test {

// The director as the level catalogue and the tutorial see it: the supply
// of a BoardWorld, and every call noted with the game time it came at.
class LevelDirector : public ComponentT<LevelDirector, RecordingDirector>,
                      public LevelHost,
                      public TutorHost {
 public:
  explicit LevelDirector(GemSupply& s) : supply(s) {}

  GemSupply& Supply() override { return supply; }
  void InitUI() override { Note("InitUI"); }
  void LevelReady() override { Note("LevelReady"); }
  void MakeTutorObject(int x, int y, int kint) override {
    Note("MakeTutorObject " + std::to_string(x) + "," + std::to_string(y) + "=" +
         std::to_string(kint));
  }
  void ActiveInput(bool on) override { Note(on ? "ActiveInput on" : "ActiveInput off"); }
  void MakeFinger(Vec2 p) override { Note("MakeFinger " + Cell(p)); }
  void MoveFinger(Vec2 p) override { Note("MoveFinger " + Cell(p)); }
  void ActiveFinger(bool on) override { Note(on ? "press" : "lift"); }
  void DestroyFinger() override { Note("DestroyFinger"); }
  void ShowTutorLine(bool on) override { Note(on ? "line on" : "line off"); }

  GemSupply& supply;

 private:
  static std::string Cell(Vec2 p) {
    return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
  }
};

}  // namespace gf::test
