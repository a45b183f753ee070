#include "platform/sdl/window_fit.h"

#include <gtest/gtest.h>

namespace gf::sdl {
namespace {

constexpr FrameSize kFrame{30, 2, 2, 2};

bool FrameInside(const WindowPlace& p, const DeskRect& a, FrameSize f) {
  return p.x - f.left >= a.x && p.y - f.top >= a.y && p.x + p.width + f.right <= a.x + a.w &&
         p.y + p.height + f.bottom <= a.y + a.h;
}

TEST(FitWindow, AFirstWindowFitsTheUsableAreaWithItsFrameInPortrait) {
  const struct {
    DeskRect area;
    int width, height;
  } cases[] = {
      {{0, 0, 1366, 768}, 414, 736},   // a laptop: smaller than the logical size
      {{0, 27, 1366, 741}, 399, 709},  // a top panel takes some of it
      {{0, 0, 1920, 1080}, 540, 960},  // room enough: the logical size
      {{0, 0, 2560, 1440}, 590, 1048},  // larger: three quarters of the height, frame and all
      {{0, 0, 3840, 2160}, 893, 1588},
      {{0, 40, 3840, 2120}, 876, 1558},  // a panel on a large screen: of what is left
      {{0, 0, 1200, 1440}, 590, 1048},   // a portrait monitor
      {{0, 0, 500, 2160}, 496, 882},     // tall but narrow: the width decides
      {{0, 0, 400, 1000}, 396, 704},   // a narrow screen: the width decides
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area.h);
    const WindowPlace p = FitWindow({c.area}, std::nullopt, kFrame, 540, 960);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_TRUE(FrameInside(p, c.area, kFrame));
  }
}

TEST(FitWindow, ARememberedPlaceIsKeptWhileItsDisplayIsThere) {
  const DeskRect laptop{0, 0, 1366, 768}, monitor{1366, 0, 1920, 1200};
  const WindowPlace onMonitor{1500, 100, 700, 1050};
  EXPECT_EQ(FitWindow({laptop, monitor}, onMonitor, kFrame, 540, 960), onMonitor);
  // The monitor unplugged: a fresh fit on what is left.
  const WindowPlace fresh = FitWindow({laptop}, onMonitor, kFrame, 540, 960);
  EXPECT_EQ(fresh, FitWindow({laptop}, std::nullopt, kFrame, 540, 960));
  // Too tall for its display now (a resolution change): shrunk, shape
  // kept, frame on screen.
  const WindowPlace tall{100, 10, 700, 1150};
  const WindowPlace shrunk = FitWindow({laptop}, tall, kFrame, 540, 960);
  EXPECT_TRUE(FrameInside(shrunk, laptop, kFrame));
  EXPECT_NEAR(static_cast<double>(shrunk.width) / shrunk.height, 700.0 / 1150, 0.01);
}

}  // namespace
}  // namespace gf::sdl
