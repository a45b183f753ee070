#include "platform/sdl/damage_rects.h"

#include <cstdint>

namespace gf::sdl {
namespace {

// Rectangles about this close are painted as one: each costs a pass over
// the draw list and a clipped copy per item it meets.
constexpr int kMergeGap = 8;
// Past this many a rectangle is painted whole, overlaps and all.
constexpr size_t kMaxPieces = 32;

}  // namespace

void DamageRects::Add(PixelRect r, int w, int h) {
  if (!Intersect(r, {0, 0, w, h}, &r)) return;
  for (size_t i = 0; i < rects_.size();) {
    // Painted as one when that paints few pixels more than the two would:
    // neighbours and near copies of one item, not the arms of an L.
    const PixelRect& d = rects_[i];
    PixelRect both{};
    const int64_t overlap = Intersect(d, r, &both) ? Area(both) : 0;
    const PixelRect u = Union(d, r);
    const int64_t waste = Area(u) - (Area(d) + Area(r) - overlap);
    if (waste <= std::max<int64_t>(kMergeGap * (u.w + u.h), (Area(d) + Area(r)) / 8)) {
      r = u;
      rects_.erase(rects_.begin() + static_cast<ptrdiff_t>(i));
      i = 0;  // the grown rectangle may now meet one already passed
    } else {
      ++i;
    }
  }
  rects_.push_back(r);
  if (rects_.size() <= kMaxRects) return;
  // One too many: the two that waste least when painted as one become one.
  size_t bi = 0, bj = 1;
  int64_t best = INT64_MAX;
  for (size_t i = 0; i < rects_.size(); ++i)
    for (size_t j = i + 1; j < rects_.size(); ++j) {
      const int64_t waste = Area(Union(rects_[i], rects_[j])) - Area(rects_[i]) - Area(rects_[j]);
      if (waste < best) {
        best = waste;
        bi = i;
        bj = j;
      }
    }
  const PixelRect merged = Union(rects_[bi], rects_[bj]);
  rects_.erase(rects_.begin() + static_cast<ptrdiff_t>(bj));
  rects_.erase(rects_.begin() + static_cast<ptrdiff_t>(bi));
  // The merged one may now meet others.
  Add(merged, w, h);
}

const std::vector<PixelRect>& DamageRects::PiecesOf(size_t k) {
  const PixelRect& r = rects_[k];
  pieces_.assign(1, r);
  for (size_t j = 0; j < k && !pieces_.empty(); ++j) {
    const PixelRect& d = rects_[j];
    split_.clear();
    for (const PixelRect& p : pieces_) {
      PixelRect o;
      if (!Intersect(p, d, &o)) {
        split_.push_back(p);
        continue;
      }
      if (o.y > p.y) split_.push_back({p.x, p.y, p.w, o.y - p.y});
      if (o.y + o.h < p.y + p.h) split_.push_back({p.x, o.y + o.h, p.w, p.y + p.h - o.y - o.h});
      if (o.x > p.x) split_.push_back({p.x, o.y, o.x - p.x, o.h});
      if (o.x + o.w < p.x + p.w) split_.push_back({o.x + o.w, o.y, p.x + p.w - o.x - o.w, o.h});
    }
    if (split_.size() > kMaxPieces) {
      pieces_.assign(1, r);
      return pieces_;
    }
    std::swap(pieces_, split_);
  }
  return pieces_;
}

}  // namespace gf::sdl
