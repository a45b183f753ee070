#pragma once

#include <string>
#include <string_view>

#include "board/ut.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/text_renderer.h"

// The pieces the game screen's builder is made of (game_scene*.cpp).
namespace gf {

class Object;
class Runtime;

// Takes the taps that land on a panel's background, so that they neither
// reach the board behind it nor count as a dropped message.
class ClickSink : public ComponentT<ClickSink> {
 public:
  static void DeclareMessages(MessageTable<ClickSink>& t) {
    t.On("OnClicked", &ClickSink::OnClicked);
  }
  void OnClicked(const std::string&) {}
  const char* TypeName() const override { return "ClickSink"; }
};

// A particle effect made for one showing: it plays when it starts and
// removes itself once its last particle has gone.
class OneShotEffect : public ComponentT<OneShotEffect> {
 public:
  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "OneShotEffect"; }
};

// Wears its parent's tint: the clouds' colour steps tint the cloud object,
// whose picture hangs on a child so that the bank's base meets the edge.
class TintFollower : public ComponentT<TintFollower> {
 public:
  float alpha = 1;  // of the parent's opacity
  void LateUpdate() override;
  const char* TypeName() const override { return "TintFollower"; }
};

// Shrinks its object (hung from the board's top edge) when the fitted camera
// shows less above the board than the layout needs, as a 3:4 screen does.
class FitAboveBoard : public ComponentT<FitAboveBoard> {
 public:
  float contentTop = 0;  // local height of the highest part
  float margin = 0.05f;  // kept free below the screen's top edge
  void Start() override;
  const char* TypeName() const override { return "FitAboveBoard"; }
};

// The settings of the screens' cloud and gauge actors that the director,
// one layer down, cannot name: it sends them by message (play/hud.h).
class CloudViewLink : public ComponentT<CloudViewLink> {
 public:
  static void DeclareMessages(MessageTable<CloudViewLink>& t);
  void SetViewPos(Vec3 pos);
  const char* TypeName() const override { return "CloudViewLink"; }
};

class GaugeTimeLink : public ComponentT<GaugeTimeLink> {
 public:
  static void DeclareMessages(MessageTable<GaugeTimeLink>& t);
  void SetRestoreTime(float seconds);
  const char* TypeName() const override { return "GaugeTimeLink"; }
};

namespace game_scene {

inline constexpr Color kCaption{0.55f, 0.85f, 1.0f, 1};    // captions: pale electric blue
inline constexpr Color kValue{1, 1, 1, 1};                 // numbers
inline constexpr Color kTrack{0.08f, 0.14f, 0.3f, 0.85f};  // empty bar tracks

// The combo gauge's drain time in endless play, in seconds (scenario levels
// keep the gauge's own).
inline constexpr float kEndlessComboTime = 3.2f;

Object* MakeSprite(Runtime& rt, Object* parent, std::string name, std::string_view picture,
                   Vec3 pos, Vec2 size, Color color = UT::clWhite);
Object* MakeText(Runtime& rt, Object* parent, std::string name, std::string_view text, Vec3 pos,
                 float lineHeight, TextAlign align = TextAlign::Center, Color color = kValue,
                 bool bold = true);
// A round button: its picture, a circular collider a little larger than the
// picture for thumbs, and the named-button dispatcher.
Object* MakeRoundButton(Runtime& rt, Object* parent, std::string name, std::string_view picture,
                        Vec3 pos, float size);
// A wide button: the wide picture, an icon at its left and a label.
Object* MakeWideButton(Runtime& rt, Object* parent, std::string name, std::string_view icon,
                       std::string_view label, Vec3 pos);
// The named-button dispatcher on a button object; blinking and the message
// to the director follow from its name.
void AddButtonAction(Object* button);

void BuildBackdrop(Runtime& rt);
void BuildBoard(Runtime& rt);
void BuildHud(Runtime& rt, Object* uiGroup);
void BuildBottomBar(Runtime& rt, Object* uiGroup);
void BuildComboTimer(Runtime& rt, Object* uiGroup);
void BuildClouds(Runtime& rt);
// The tutorial's line over the board while the finger shows the swipe.
void BuildTutorLine(Runtime& rt);
void BuildPanels(Runtime& rt);
void BuildLoadingWindow(Runtime& rt);
void BuildMarathonPopup(Runtime& rt);
void BuildSoundPlayers(Runtime& rt);
void BuildSpriteBank(Runtime& rt);
void RegisterTemplates(Runtime& rt);

}  // namespace game_scene
}  // namespace gf
