#pragma once

#include <cmath>
#include <vector>

#include "platform/component.h"
#include "platform/runtime.h"

// Helpers for the self-running decorations and the combo timer.
namespace gf::decor_test {

// The director as the combo timer sees it: it notes the frame of every
// "OnEndCombo".
class ComboListener : public ComponentT<ComboListener> {
 public:
  static void DeclareMessages(MessageTable<ComboListener>& t) {
    t.On("OnEndCombo", &ComboListener::OnEndCombo);
  }
  void OnEndCombo() { ends.push_back(runtime().clock.frame); }
  std::vector<uint64_t> ends;
};

// Whole frames of 1/30 s.
inline int Frames(double seconds) {
  return static_cast<int>(std::lround(seconds * 30));
}

inline void StepFrames(Runtime& rt, int frames) {
  for (int i = 0; i < frames; ++i) rt.Step();
}

}  // namespace gf::decor_test
