#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace gf {

class Runtime;
class TextRenderer;
class Tweener;

// The banner that opens a level: it announces the level, pops in, turns to
// "Start!" in gold, flattens and removes itself.
//
// Its first direct child mirrors the text (a shadow carrying its own
// LevelReadyAction, which has no child and so never moves by itself). A
// banner without a child only sets its text and stays.
class LevelReadyAction : public ComponentT<LevelReadyAction> {
 public:
  // The level shown is fixed when the banner is made: the game screen's
  // template reads the director's class-wide lvlNo and infiniteMode.
  LevelReadyAction(int level, bool infinite) : lvlNo(level), infiniteMode(infinite) {}

  static void DeclareMessages(MessageTable<LevelReadyAction>& t) {
    t.On("SetMessage", &LevelReadyAction::SetMessage);
    t.On("OnFadeText", &LevelReadyAction::OnFadeText);
    t.On("OnEndText", &LevelReadyAction::OnEndText);
  }

  const int lvlNo;
  const bool infiniteMode;

  TextRenderer* textMesh = nullptr;
  ObjectRef child;
  Tweener* tweenMain = nullptr;

  void Start() override;
  void SetMessage(const std::string& text);
  void OnFadeText();
  void OnEndText();

  const char* TypeName() const override { return "LevelReadyAction"; }

 private:
  void Bind();
};

// The "LevelReady" template: the banner text with its shadow and, behind
// them, the "LevelReadyBack" band. Register it on the game screen as
//   rt.RegisterTemplate("LevelReady", [](Runtime& r) {
//     return MakeLevelReady(r, GameManager::lvlNo, GameManager::infiniteMode);
//   });
Object* MakeLevelReady(Runtime& rt, int lvlNo, bool infiniteMode);

}  // namespace gf
