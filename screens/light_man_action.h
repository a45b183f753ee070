#pragma once

#include "platform/component.h"
#include "screens/light_figure_frames.h"

namespace gf {

class SpriteRenderer;

// The running light man: he warms up, then runs ever faster, for ever.
class LightManAction : public ComponentT<LightManAction> {
 public:
  static void DeclareMessages(MessageTable<LightManAction>& t) {
    t.Routine("RunRoutine", &LightManAction::RunRoutine);
  }

  static constexpr int kFrames = 19;  // frames 0 to 18; slot 19 stays empty
  static LightFigureFrames<20>& Frames();
  // Seconds per frame in run cycle `cycle` (0 is the first).
  static float CycleFrameTime(int cycle);

  int cnt = 0;  // run cycles begun
  SpriteRenderer* spriter = nullptr;

  void Start() override;
  void CheckSprite(int idx) { Frames().CheckSprite(idx); }
  void SetSprite(int idx);
  Routine RunRoutine();

  const char* TypeName() const override { return "LightManAction"; }

 private:
  FramePacer pacer_;
};

}  // namespace gf
