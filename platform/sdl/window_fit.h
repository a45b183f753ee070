#pragma once

#include <optional>
#include <vector>

#include "platform/settings.h"

namespace gf::sdl {

// A rectangle in desktop pixels.
struct DeskRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// What the window system puts round the window's inside.
struct FrameSize {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// Where the window's inside goes: the remembered place when its middle is
// still on one of the displays (shrunk and moved so that it fits there,
// frame and all), else a portrait screen of the logical shape, centred on
// the first display's usable area: the logical size, or three quarters of
// the usable height with its frame where that is larger, shrunk until it
// fits there with its frame. Empty `usable` keeps the logical size at
// (0, 0).
WindowPlace FitWindow(const std::vector<DeskRect>& usable,
                      const std::optional<WindowPlace>& remembered, FrameSize frame,
                      int logicalWidth, int logicalHeight);

}  // namespace gf::sdl
