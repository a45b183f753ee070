#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace gf {

class Runtime;
class Object;

// A small screen that shows the runtime at work until the title screen
// replaces it: sprites, texts, tweens, a routine, particles and ray-cast
// taps. Tap a gem and it bounces; the back key quits.
inline constexpr const char* kDemoScene = "DemoScene";
void BuildDemoScene(Runtime& rt);

// The demo's director, on the object "GameDirector".
class DemoDirector : public ComponentT<DemoDirector> {
 public:
  static void DeclareMessages(MessageTable<DemoDirector>& t);

  int taps = 0;
  std::string lastTapped;
  int spins = 0;  // frames the spinner has turned

  void Start() override;
  void Update() override;
  void DumpState(nlohmann::json& out) const override;
  const char* TypeName() const override { return "DemoDirector"; }

  Routine SpinRoutine();
};

}  // namespace gf
