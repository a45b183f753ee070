#pragma once

#include "platform/math.h"

namespace gf {

class GemSupply;
struct PlayCounters;

// The endless run climbs a stage every 20 moves. Each stage switches in the
// next step of a cycle of five (hazards and all-same essences, then pearls
// and square essences, then shocks, then smoke, then one more colour on a
// calm board), takes 10 off the vital bar, lets the combo gauge drain a
// little more slowly and makes the one-more essence more frequent.
struct InfiniteStage {
  static constexpr int kMovesPerStage = 20;
  static constexpr float kComboTimeStep = 0.08f;
  static constexpr float kMaxComboTime = 4.0f;
  static constexpr int kVitalStep = 10;
  static constexpr int kMinVital = 1;
  static constexpr int kMaxGemKind = 10;
  // The base essence chance falls with each new colour while above this.
  static constexpr int kMinChanceEsnc = 18;
  // The two backgrounds the stages take turns with.
  static constexpr const char* sprt1 = "SkyDay";
  static constexpr const char* sprt2 = "SkyNight";
};

// How the background of a stage looks.
struct StageLook {
  const char* picture;
  Color tint;
};
StageLook InfiniteStageLook(int lvlNo);

// The rules of the stage step on plain data. Nothing happens unless `moves`
// is a whole number of stages past the one lvlNo shows, so a second call
// for the same move count climbs nothing. On a climb: lvlNo + 1, the drain
// time comboTime + 0.08 s (at most 4), the vital fill 10 lower (at least
// 1), the cycle's parameters, chanceOneMore + 1, and the essence tables
// rebuilt. Returns whether a stage was climbed.
bool ClimbInfiniteStage(int moves, int& lvlNo, GemSupply& supply, PlayCounters& counters,
                        float& comboTime);

}  // namespace gf
