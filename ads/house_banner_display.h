#pragma once

#include <string>

#include "platform/component.h"
#include "platform/tr.h"

namespace gf {

class Runtime;

// Draws the house banner across the bottom edge of whatever the camera shows,
// in front of the screen, while `shown` is set. It sits on an object that
// survives screen loads, as the banner outlives the screens.
class HouseBannerDisplay : public ComponentT<HouseBannerDisplay> {
 public:
  static constexpr const char* kObjectName = "HouseBanner";
  static constexpr const char* kPicture = "Banner";
  static constexpr const char* kText = TrNoop("Try the MARATHON mode!");
  // Share of the visible height, about what a phone's smart banner takes.
  static constexpr float kHeightShare = 0.08f;

  // The display in `rt`, made (and kept across loads) when `create` is set.
  static HouseBannerDisplay* In(Runtime& rt, bool create);

  void Render(DrawList& out) const override;
  const char* TypeName() const override { return "HouseBannerDisplay"; }

  bool shown = false;
};

}  // namespace gf
