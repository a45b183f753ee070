/*
 * Plays a figure's frames from a store shared by all figures of its kind. Start launches one
 * routine that loads the frames, plays them backwards, then forwards in strides, and then loops
 * them in cycles that shorten to a floor. Every wait goes through the same pacer, so a late frame
 * shortens the next hold.
 */
#include "screens/light_man_action.h"

#include <array>

#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {
constexpr float kWarmUp = 0.14f;
constexpr float kStride = 0.198f;      // the first stride frame
constexpr float kStrideStep = 0.002f;  // each next one this much shorter
constexpr std::array<float, 13> kCycleTimes{0.16f, 0.15f, 0.14f, 0.13f, 0.12f, 0.11f, 0.1f,
                                            0.09f, 0.07f, 0.07f, 0.06f, 0.05f, 0.04f};
constexpr float kTopSpeed = 0.035f;
}  // namespace

LightFigureFrames<20>& LightManAction::Frames() {
  static LightFigureFrames<20> frames("light_man_");
  return frames;
}

float LightManAction::CycleFrameTime(int cycle) {
  if (cycle >= 0 && cycle < static_cast<int>(kCycleTimes.size()))
    return kCycleTimes[static_cast<size_t>(cycle)];
  // Cycles 0 to 12 take 0.16 down to 0.04 from the table; from cycle 13 on the pace stays here.
  return kTopSpeed;
}

void LightManAction::Start() {
  spriter = gameObject()->GetComponent<SpriteRenderer>();
  StartRoutine("RunRoutine");
}

void LightManAction::SetSprite(int idx) {
  if (spriter) spriter->picture = Frames().Slot(idx);
}

Routine LightManAction::RunRoutine() {
  const auto now = [this] { return runtime().clock.time; };
  pacer_.Reset(now());
  co_await Wait(pacer_.Hold(now(), kWarmUp));
  // SetSprite only reads slots, so they must be filled before the first picture is shown.
  for (int i = 0; i < kFrames; ++i) CheckSprite(i);
  SetSprite(kFrames);  // never loaded: a moment of nothing
  co_await Wait(pacer_.Hold(now(), kWarmUp));

  for (int i = kFrames - 1; i >= 7; --i) {
    SetSprite(i);
    co_await Wait(pacer_.Hold(now(), kWarmUp));
  }
  for (int i = 8; i < kFrames; ++i) {
    SetSprite(i);
    // Frame 8 holds 0.198 s, frame 18 holds 0.178 s.
    co_await Wait(pacer_.Hold(now(), kStride - kStrideStep * static_cast<float>(i - 8)));
  }
  for (;;) {
    const float frameTime = CycleFrameTime(cnt);
    ++cnt;
    for (int i = 0; i < kFrames; ++i) {
      SetSprite(i);
      co_await Wait(pacer_.Hold(now(), frameTime));
    }
  }
}

}  // namespace gf
