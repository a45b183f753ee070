// The painter's pixels: straight, blended and turned copies into its
// target, and the changed rectangles of a frame painted in bands of rows.
#include "platform/sdl/sdl_api.h"
#include <pixman.h>

#include <cstring>

#include "platform/sdl/blend.h"
#include "platform/sdl/painter_common.h"
#include "platform/sdl/scene_painter.h"

namespace gf::sdl {
namespace {

using namespace painter;

// A frame is painted in bands when each band gets at least this many pixels.
constexpr int64_t kBandPixels = 160 * 1024;

}  // namespace

PixelRect TurnedBox(int w, int h, double angle, float cx, float cy) {
  const double rad = angle * (M_PI / 180.0);
  const double s = std::sin(rad), c = std::cos(rad);
  const double xs[4] = {0.5 - cx, w - 0.5 - cx, 0.5 - cx, w - 0.5 - cx};
  const double ys[4] = {0.5 - cy, 0.5 - cy, h - 0.5 - cy, h - 0.5 - cy};
  double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
  for (int i = 0; i < 4; ++i) {
    const double x = xs[i] * c - ys[i] * s, y = xs[i] * s + ys[i] * c;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  PixelRect r;
  r.x = static_cast<int>(std::floor(minX + cx));
  r.y = static_cast<int>(std::floor(minY + cy));
  r.w = static_cast<int>(std::ceil(maxX + cx)) - r.x;
  r.h = static_cast<int>(std::ceil(maxY + cy)) - r.y;
  const int quarter = static_cast<int>(angle / 90);
  if (quarter == angle / 90) {
    // Quarter turns keep their size exactly.
    r.w = quarter % 2 ? h : w;
    r.h = quarter % 2 ? w : h;
  }
  return r;
}

pixman_image* ScenePainter::DirectImage() const {
  return direct_ == baseSurface_ ? baseImage_ : targetImage_;
}

void ScenePainter::Draw(const Op& op, const PixelRect& clip, std::vector<uint32_t>& turned) {
  if (direct_ && op.angle != 0) {
    DrawTurned(op, clip, turned);
    return;
  }
  if (direct_) {
    PixelRect r;
    if (!Intersect(op.dst, clip, &r) || !Intersect(r, {0, 0, direct_->w, direct_->h}, &r)) return;
    SDL_Surface* src = op.conv->pixels;
    const bool plain = op.alpha == 255 && op.tint == 0xFFFFFF;
    if (op.blend && op.tint == 0xFFFFFF && op.conv->image) {
      // pixman's OVER of a premultiplied copy, faded through a solid mask:
      // 1.3-1.8 times as fast as BlendRow and BlendRowModulated on the
      // game's pictures (bench/pixman_bench.cpp).
      pixman_image_t* mask = nullptr;
      if (!plain) {
        const pixman_color_t fade{0, 0, 0, static_cast<uint16_t>(op.alpha * 257)};
        mask = pixman_image_create_solid_fill(&fade);
      }
      pixman_image_composite32(PIXMAN_OP_OVER, op.conv->image, mask, DirectImage(),
                               r.x - op.dst.x, r.y - op.dst.y, 0, 0, r.x, r.y, r.w, r.h);
      if (mask) pixman_image_unref(mask);
      return;
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
      uint32_t* d = Row(direct_, r.x, y);
      const uint32_t* s = Row(src, r.x - op.dst.x, y - op.dst.y);
      if (!op.blend)
        std::memcpy(d, s, static_cast<size_t>(r.w) * 4);
      else if (plain)
        BlendRow(d, s, r.w);
      else
        BlendRowModulated(d, s, r.w, op.tint, op.alpha);
    }
    return;
  }
  SDL_Texture* texture = TextureOf(*op.conv);
  if (!texture) return;
  SDL_SetTextureBlendMode(texture, op.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(texture, op.alpha);
  SDL_SetTextureColorMod(texture, static_cast<Uint8>(op.tint >> 16),
                         static_cast<Uint8>(op.tint >> 8), static_cast<Uint8>(op.tint));
  if (op.angle == 0) {
    const SDL_Rect dst = ToSdl(op.dst);
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
  } else {
    const SDL_FRect dst{static_cast<float>(op.dst.x), static_cast<float>(op.dst.y),
                        static_cast<float>(op.dst.w), static_cast<float>(op.dst.h)};
    const SDL_FPoint centre{op.centreX, op.centreY};
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, op.angle, &centre, SDL_FLIP_NONE);
  }
}

// The same sums as SDL's own turn (TurnRow), the box where SDL puts it
// (TurnedBox), and SDL's blend of the turned pixels, over the clipped
// rectangle only.
void ScenePainter::DrawTurned(const Op& op, const PixelRect& clip,
                              std::vector<uint32_t>& turned) {
  const PixelRect box = TurnedBox(op.dst.w, op.dst.h, op.angle, op.centreX, op.centreY);
  const PixelRect at{op.dst.x + box.x, op.dst.y + box.y, box.w, box.h};
  PixelRect r;
  if (!Intersect(at, clip, &r) || !Intersect(r, {0, 0, direct_->w, direct_->h}, &r)) return;
  const double rad = op.angle * (M_PI / 180.0);
  // SDL turns clockwise and so keeps the sine the other way round.
  const int isin = static_cast<int>(-std::sin(rad) * 65536.0);
  const int icos = static_cast<int>(std::cos(rad) * 65536.0);
  const int cx = static_cast<int>(op.centreX * 65536.0),
            cy = static_cast<int>(op.centreY * 65536.0);
  constexpr int kHalf = 1 << 15;
  const double srcX = box.x + 0.5 - op.centreX;
  if (turned.size() < static_cast<size_t>(r.w)) turned.resize(static_cast<size_t>(r.w));
  const bool plain = op.alpha == 255 && op.tint == 0xFFFFFF;
  const int skip = r.x - at.x;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const double srcY = box.y + (y - at.y) + 0.5 - op.centreY;
    const int sdx = static_cast<int>((icos * srcX - isin * srcY) + cx - kHalf) + skip * icos;
    const int sdy = static_cast<int>((isin * srcX + icos * srcY) + cy - kHalf) + skip * isin;
    const SDL_Surface* src = op.conv->pixels;
    TurnRow(static_cast<const uint8_t*>(src->pixels), src->pitch, src->w, src->h, sdx, sdy, icos,
            isin, r.w, turned.data());
    uint32_t* d = Row(direct_, r.x, y);
    if (plain)
      BlendRow(d, turned.data(), r.w);
    else
      BlendRowModulated(d, turned.data(), r.w, op.tint, op.alpha);
  }
}

void ScenePainter::Fill(const PixelRect& r, const Color& c) {
  if (!direct_) {
    const SDL_Rect rect = ToSdl(r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), 255);
    SDL_RenderFillRect(renderer_, &rect);
    return;
  }
  PixelRect in;
  if (!Intersect(r, {0, 0, direct_->w, direct_->h}, &in)) return;
  const uint32_t argb = 0xFF000000u | static_cast<uint32_t>(Byte(c.r)) << 16 |
                        static_cast<uint32_t>(Byte(c.g)) << 8 | Byte(c.b);
  for (int y = in.y; y < in.y + in.h; ++y) std::fill_n(Row(direct_, in.x, y), in.w, argb);
}


// The changed rectangles, less their overlaps, each from what lies under it
// (the steady layer, the background, or the last opaque copy that covers
// it) and then every copy that meets it. Into a surface, a frame of many
// pixels is shared out in bands of rows of about as many pixels each.
void ScenePainter::PaintDamage(const Camera& camera) {
  background_ = camera.background;
  jobs_.clear();
  jobOps_.clear();
  auto covers = [](const Op& op, const PixelRect& r) {
    return !op.blend && op.angle == 0 && Contains(op.dst, r);
  };
  const size_t based = baseOps_.size();
  int64_t pixels = 0;
  for (size_t k = 0; k < damage_.rects().size(); ++k) {
    for (const PixelRect& r : damage_.PiecesOf(k)) {
      Job job;
      job.rect = r;
      // What lies under the last opaque copy that covers the rectangle
      // (the backdrop, mostly) would only be painted over.
      size_t first = ops_.size();
      while (first > based && !covers(ops_[first - 1], r)) --first;
      if (first > based) {
        --first;
        job.start = Job::Start::Covered;
      } else {
        job.start = based > 0 ? Job::Start::Base : Job::Start::Background;
      }
      job.opsBegin = static_cast<uint32_t>(jobOps_.size());
      for (size_t i = first; i < ops_.size(); ++i)
        if (Intersect(ops_[i].bounds, r, nullptr)) jobOps_.push_back(static_cast<uint32_t>(i));
      job.opsEnd = static_cast<uint32_t>(jobOps_.size());
      jobs_.push_back(job);
      pixels += Area(r);
    }
  }
  if (!direct_) {
    for (const Job& job : jobs_) {
      const SDL_Rect clip = ToSdl(job.rect);
      SDL_RenderSetClipRect(renderer_, &clip);
      PaintJob(job, job.rect, turned_[0]);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const int bands = static_cast<int>(
      std::clamp<int64_t>(pixels / kBandPixels, 1, static_cast<int64_t>(bands_.most())));
  bandRows_.assign(1, 0);
  if (bands > 1) {
    // Cut where the rows above hold about b / bands of the pixels.
    rowPixels_.assign(static_cast<size_t>(targetH_), 0);
    for (const Job& job : jobs_)
      for (int y = job.rect.y; y < job.rect.y + job.rect.h; ++y)
        rowPixels_[static_cast<size_t>(y)] += job.rect.w;
    int64_t sum = 0;
    for (int y = 0; y < targetH_ && static_cast<int>(bandRows_.size()) < bands; ++y) {
      sum += rowPixels_[static_cast<size_t>(y)];
      if (sum * bands >= pixels * static_cast<int64_t>(bandRows_.size())) bandRows_.push_back(y + 1);
    }
  }
  bandRows_.push_back(targetH_);
  bands_.Run(static_cast<int>(bandRows_.size()) - 1, &ScenePainter::PaintBand, this);
}

void ScenePainter::PaintBand(void* self, int band) {
  auto& p = *static_cast<ScenePainter*>(self);
  const int y0 = p.bandRows_[static_cast<size_t>(band)],
            y1 = p.bandRows_[static_cast<size_t>(band) + 1];
  for (const Job& job : p.jobs_) {
    PixelRect clip;
    if (Intersect(job.rect, {job.rect.x, y0, job.rect.w, y1 - y0}, &clip))
      p.PaintJob(job, clip, p.turned_[static_cast<size_t>(band)]);
  }
}

void ScenePainter::PaintJob(const Job& job, const PixelRect& clip, std::vector<uint32_t>& turned) {
  if (job.start == Job::Start::Base && direct_) {
    for (int y = clip.y; y < clip.y + clip.h; ++y)
      std::memcpy(Row(direct_, clip.x, y), Row(baseSurface_, clip.x, y),
                  static_cast<size_t>(clip.w) * 4);
  } else if (job.start == Job::Start::Base) {
    const SDL_Rect r = ToSdl(clip);
    SDL_RenderCopy(renderer_, base_, &r, &r);
  } else if (job.start == Job::Start::Background) {
    Fill(clip, background_);
  }
  for (uint32_t i = job.opsBegin; i < job.opsEnd; ++i) {
    const Op& op = ops_[jobOps_[i]];
    if (Intersect(op.bounds, clip, nullptr)) Draw(op, clip, turned);
  }
}

}  // namespace gf::sdl
