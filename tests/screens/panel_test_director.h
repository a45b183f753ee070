#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "support/recording_director.h"

// What the banner, panel and page actors tell their screen's director.
namespace gf::panels_test {

// Stands in for the screen's director on "GameDirector" and writes down
// every report it gets, with the frame it came in.
class RecordingDirector : public ComponentT<RecordingDirector, test::RecordingDirector> {
 public:
  static void DeclareMessages(MessageTable<RecordingDirector>& t) {
    t.On("OnRestorePos", &RecordingDirector::OnRestorePos);
    t.On("OnSwipePos", &RecordingDirector::OnSwipePos);
    t.On("PlayScenario", &RecordingDirector::PlayScenario);
    t.On("OnCreditOut", &RecordingDirector::OnCreditOut);
    t.On("OnHelpOut", &RecordingDirector::OnHelpOut);
  }
  void OnRestorePos(Object* o) { Note("OnRestorePos", o); }
  void OnSwipePos(Object* o) { Note("OnSwipePos", o); }
  void PlayScenario() { Note("PlayScenario"); }
  void OnCreditOut() { Note("OnCreditOut"); }
  void OnHelpOut() { Note("OnHelpOut"); }
};

inline RecordingDirector* MakeDirector(Runtime& rt) {
  return rt.CreateObject("GameDirector")->AddComponent<RecordingDirector>();
}

// Whole frames of 1/30 s.
inline int Frames(double seconds) {
  return static_cast<int>(std::lround(seconds * 30));
}

inline void StepFrames(Runtime& rt, int frames) {
  for (int i = 0; i < frames; ++i) rt.Step();
}

inline void StepFor(Runtime& rt, double seconds) {
  StepFrames(rt, Frames(seconds));
}

}  // namespace gf::panels_test
