/*
 * Declares a looping figure whose pictures are shared by its kind, while the sprite and the timing
 * belong to each figure.
 */
#pragma once

#include "platform/component.h"
#include "screens/light_figure_frames.h"

namespace gf {

class SpriteRenderer;

// The dancing little light: eight frames at a steady pace, for ever.
class LittleLightAction : public ComponentT<LittleLightAction> {
 public:
  static void DeclareMessages(MessageTable<LittleLightAction>& t) {
    t.Routine("DanceRoutine", &LittleLightAction::DanceRoutine);
  }

  // Must not exceed the slot count of Frames(): an index past it yields an empty picture.
  static constexpr int kFrames = 8;
  // One full loop takes 8 × 0.06 = 0.48 s.
  static constexpr float kFrameTime = 0.06f;
  static LightFigureFrames<8>& Frames();

  SpriteRenderer* spriter = nullptr;

  void Start() override;
  void CheckSprite(int idx) { Frames().CheckSprite(idx); }
  void SetSprite(int idx);
  Routine DanceRoutine();

  const char* TypeName() const override { return "LittleLightAction"; }

 private:
  FramePacer pacer_;
};

}  // namespace gf
