#include "platform/sdl/window_fit.h"

#include <algorithm>
#include <cmath>

namespace gf::sdl {
namespace {

// The largest size of the logical shape within w × h.
void FitShape(int maxW, int maxH, int logicalW, int logicalH, int& w, int& h) {
  h = maxH;
  w = static_cast<int>(std::lround(static_cast<double>(h) * logicalW / logicalH));
  if (w > maxW) {
    w = maxW;
    h = static_cast<int>(std::lround(static_cast<double>(w) * logicalH / logicalW));
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
}

// Moves the inside so that it and its frame lie within the area, as far as
// they can.
void KeepInside(WindowPlace& p, const DeskRect& area, FrameSize f) {
  p.x = std::clamp(p.x, area.x + f.left,
                   std::max(area.x + f.left, area.x + area.w - f.right - p.width));
  p.y = std::clamp(p.y, area.y + f.top,
                   std::max(area.y + f.top, area.y + area.h - f.bottom - p.height));
}

}  // namespace

WindowPlace FitWindow(const std::vector<DeskRect>& usable,
                      const std::optional<WindowPlace>& remembered, FrameSize f, int logicalW,
                      int logicalH) {
  if (usable.empty()) return {0, 0, logicalW, logicalH};
  const int frameW = f.left + f.right, frameH = f.top + f.bottom;
  if (remembered && remembered->width > 0 && remembered->height > 0) {
    const int midX = remembered->x + remembered->width / 2;
    const int midY = remembered->y + remembered->height / 2;
    for (const DeskRect& area : usable) {
      if (!area.Contains(midX, midY)) continue;
      WindowPlace p = *remembered;
      // A size chosen on a larger display keeps its shape.
      if (p.width > area.w - frameW || p.height > area.h - frameH) {
        const double k = std::min(static_cast<double>(area.w - frameW) / p.width,
                                  static_cast<double>(area.h - frameH) / p.height);
        p.width = std::max(1, static_cast<int>(p.width * k));
        p.height = std::max(1, static_cast<int>(p.height * k));
      }
      KeepInside(p, area, f);
      return p;
    }
  }
  const DeskRect& area = usable.front();
  // On a large screen the logical size would be a small window: then three
  // quarters of the usable height, frame included.
  const int wantH = std::max(logicalH, static_cast<int>(std::lround(area.h * 0.75)) - frameH);
  const int wantW =
      std::max(logicalW, static_cast<int>(std::lround(static_cast<double>(wantH) * logicalW /
                                                      logicalH)));
  WindowPlace p;
  FitShape(std::min(wantW, area.w - frameW), std::min(wantH, area.h - frameH), logicalW, logicalH,
           p.width, p.height);
  p.x = area.x + f.left + (area.w - frameW - p.width) / 2;
  p.y = area.y + f.top + (area.h - frameH - p.height) / 2;
  KeepInside(p, area, f);
  return p;
}

}  // namespace gf::sdl
