#pragma once

#include <vector>

#include "platform/sdl/paint_rects.h"

namespace gf::sdl {

// What changed between two frames, as a few rectangles of target pixels:
// near and overlapping ones are merged while that paints few pixels more,
// and past kMaxRects the two that waste least are, so that a frame's cost
// stays a pass over the draw list per rectangle at most.
class DamageRects {
 public:
  static constexpr size_t kMaxRects = 24;

  void Clear() { rects_.clear(); }
  // r clipped to a target of w by h.
  void Add(PixelRect r, int w, int h);
  const std::vector<PixelRect>& rects() const { return rects_; }

  // What of rects()[k] the rectangles before it leave, so that no pixel is
  // painted twice where they overlap (the corners of a frame of edges, an
  // item's old and new place); rects()[k] whole past a few dozen pieces.
  const std::vector<PixelRect>& PiecesOf(size_t k);

 private:
  std::vector<PixelRect> rects_;
  std::vector<PixelRect> pieces_, split_;
};

}  // namespace gf::sdl
