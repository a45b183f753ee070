#pragma once

#include <string>
#include <vector>

#include "board/board_types.h"
#include "matching/burst_feedback.h"
#include "platform/component.h"

namespace gf::test {

// Writes down every presentation call in order.
class RecordingFeedback : public BurstFeedback {
 public:
  void PlayPop() override { calls.push_back("Pop"); }
  void PlayBlast() override { calls.push_back("Blast"); }
  void PlayFizzle() override { calls.push_back("Fizzle"); }
  void DisplayInfo() override { ++infoRefreshes; }
  void UpdateVitalBar() override { ++vitalBarRefreshes; }
  void ShowCombo(int comboCount) override { calls.push_back("Combo" + std::to_string(comboCount)); }

  std::vector<std::string> calls;
  int infoRefreshes = 0;
  int vitalBarRefreshes = 0;
};

// Stands in for a pooled burst effect or point label and notes what it is
// told.
class EffectProbe : public ComponentT<EffectProbe> {
 public:
  static void DeclareMessages(MessageTable<EffectProbe>& t) {
    t.On("Burst", &EffectProbe::Burst);
    t.On("SetKind", &EffectProbe::SetKind);
    t.On("DrawPoint", &EffectProbe::DrawPoint);
  }
  void Burst(int role) { log.push_back("Burst " + std::to_string(role)); }
  void SetKind(E_ColorType kind) { log.push_back("SetKind " + std::to_string(ToInt(kind))); }
  void DrawPoint(int point) { log.push_back("DrawPoint " + std::to_string(point)); }

  std::vector<std::string> log;
};

}  // namespace gf::test
