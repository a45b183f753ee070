#pragma once

#include "gravity/gravity.h"
#include "levels/level_host.h"
#include "levels/tutorial_host.h"
#include "play/gem_action.h"

namespace gf {

class GameManager;

// What the level catalogue, the tutorial's routines, gravity's settle loop
// and the gem actors ask of the game director, held by the director as a
// member rather than inherited by it. Each answer is the GameManager
// function or field of the same name; AttachGameDirector hands this to the
// catalogue, Awake to gravity, and a gem finds it as the director's
// GemDirector (GameManager::DeclareMessages provides it).
class DirectorHosts final : public LevelHost,
                            public TutorHost,
                            public SettleHost,
                            public GemDirector {
 public:
  explicit DirectorHosts(GameManager& gm) : gm_(gm) {}

  // LevelHost.
  GemSupply& Supply() override;
  void InitUI() override;
  void LevelReady() override;
  // TutorHost.
  void MakeTutorObject(int x, int y, int kint) override;
  void ActiveInput(bool toggle) override;
  void MakeFinger(Vec2 pos) override;
  void MoveFinger(Vec2 pos) override;
  void ActiveFinger(bool toggle) override;
  void DestroyFinger() override;
  void ShowTutorLine(bool toggle) override;
  // SettleHost.
  void UpdateInfiniteStat() override;
  bool CheckFinish() override;
  // GemDirector.
  Object* GetPickedGem() const override;
  bool IsInfiniteMode() const override;

 private:
  GameManager& gm_;
};

}  // namespace gf
