#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace gf {

class SpriteRenderer;
class TextRenderer;

// One level of the map: "LevelBtn" followed by its number. It shows the
// level number and, once the level is open, its best score and battery
// rating, or "Locked" under a dimming cover; a tap on an open level asks
// the map director to start it.
//
// Children found by name: "Face" (the face picture), "Battery" (the rating
// picture) and "Dim" (the cover of a locked level). The first text label of
// the button and its children shows the score or "Locked", the second the
// level number.
class LevelBtnAction : public ComponentT<LevelBtnAction> {
 public:
  static void DeclareMessages(MessageTable<LevelBtnAction>& t) {
    t.On("OnClicked", &LevelBtnAction::OnClicked);
    t.Routine("BlinkRoutine", &LevelBtnAction::BlinkRoutine);
    t.Routine("LockedRoutine", &LevelBtnAction::LockedRoutine);
  }

  static constexpr const char* kNamePrefix = "LevelBtn";
  static constexpr float kBlinkTime = 0.08f;
  // A locked level answers a tap by going red and shaking its head for
  // long enough to be seen, with the director playing the locked sound.
  static constexpr float kLockedTime = 0.5f;
  static constexpr float kShakeWidth = 0.14f;  // world units each way at first
  static constexpr float kShakeHertz = 7;

  int levelNo = 0;
  ObjectRef gd;
  std::vector<SpriteRenderer*> sprts;
  std::vector<TextRenderer*> tmeshs;
  SpriteRenderer* sprtBtn = nullptr;
  SpriteRenderer* sprtFace = nullptr;
  SpriteRenderer* sprtBattery = nullptr;
  SpriteRenderer* sprtDim = nullptr;

  // "LevelBtn12" gives 12; anything unreadable gives 0.
  static int LevelFromName(const std::string& name);

  void Awake() override;
  void Start() override;
  void OnClicked(const std::string& name);
  Routine BlinkRoutine(Color color);
  Routine LockedRoutine();

  bool locked() const;

  const char* TypeName() const override { return "LevelBtnAction"; }

 private:
  void Blink(Color color);
  // Stops a blink or shake under way, putting the button's colour and place
  // back; keeps them for the next.
  void Settle();
  Color restore_;
  float restoreX_ = 0;
};

}  // namespace gf
