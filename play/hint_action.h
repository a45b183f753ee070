#pragma once

#include <array>

#include "platform/component.h"
#include "platform/object.h"

namespace gf {

class GameManager;
class PuzzleInput;

// Hints, on "GameDirector" beside the director: once input has stood open
// for kIdleSeconds of game time without a touch or a key, the two gems of
// the swap the greedy bot would make (play/bot.h) pulse until the next
// touch. Only a swap that bursts is shown, so a board without one shows
// nothing. The pulse is drawn by the gems' pictures alone (their colliders
// and the board are never touched), so no rule sees it. "OnHint" from the
// pause menu's switch turns hints off and on, kept in the settings file
// with the player's other settings (an old store's "ConfHint" is taken over
// once, when that file is first made).
class HintAction : public ComponentT<HintAction> {
 public:
  static void DeclareMessages(MessageTable<HintAction>& t);

  static constexpr double kIdleSeconds = 5;
  static constexpr float kPulseDepth = 0.08f;  // of the gem's size, either way
  static constexpr float kPulsePeriod = 1.1f;  // seconds a beat
  static constexpr const char* kSwitch = "UIHintBtn";

  bool hintOn = true;
  double idleSince = -1;  // own time input opened; -1 while not open
  bool showing = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnHint();

  // The gems pulsing now, none when no hint shows.
  std::array<Object*, 2> HintGems() const;

  const char* TypeName() const override { return "HintAction"; }

 private:
  bool InputOpen(const GameManager& gm) const;
  bool Touched() const;
  void Begin(GameManager& gm);
  void Pulse();
  void End();
  void ShowSwitch();

  struct Held {
    ObjectRef gem;
    float width = 0, height = 0;  // the picture's size before the pulse
  };
  std::array<Held, 2> held_{};
  double since_ = 0;
  // Time as this component lives it: it stops while the level is held
  // behind the pause menu, so a pause is never counted as idling.
  double now_ = 0;
};

}  // namespace gf
