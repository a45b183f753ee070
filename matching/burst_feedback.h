#pragma once

namespace gf {

// What the burst resolution shows and plays. The director forwards these to
// the sound players, the heads-up display, the combo gauge and the clouds;
// every call may be ignored, and the rules run the same without them.
class BurstFeedback {
 public:
  virtual ~BurstFeedback() = default;
  virtual void PlayPop() {}
  virtual void PlayBlast() {}
  virtual void PlayFizzle() {}
  // The score, moves and goal texts.
  virtual void DisplayInfo() {}
  virtual void UpdateVitalBar() {}
  // A pass ended with live records: the combo gauge restarts, the clouds
  // move to their view positions and the combo text shows the count.
  virtual void ShowCombo(int /*comboCount*/) {}
};

}  // namespace gf
