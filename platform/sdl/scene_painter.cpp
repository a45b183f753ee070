#include "platform/sdl/scene_painter.h"

#include "platform/sdl/sdl_api.h"
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/log.h"
#include "platform/sdl/painter_common.h"
#include "platform/text_renderer.h"

namespace gf::sdl {
namespace {

using namespace painter;

// The back of the picture is painted into a layer of its own once it has
// stayed the same for this many frames, and again when this many more
// copies have joined it.
constexpr int kSteadyFrames = 5;
constexpr size_t kBaseGrowth = 3;
// Bands a large frame is painted in at most, on as many threads.
constexpr int kMostBands = 4;
// The steady layer is painted in bands of at least this many pixels.
constexpr int64_t kBaseBandPixels = 160 * 1024;

// World point to the renderer's pixels: SDL counts rows from the top, the
// camera from the bottom.
SDL_FPoint ToPixels(const Camera& camera, Vec3 world) {
  const Vec2 p = camera.WorldToScreenPoint(world);
  return {p.x, static_cast<float>(camera.pixelHeight) - p.y};
}

// Whether a rectangle turned about (cx, cy), a point of its own, by `degrees`
// can reach a target of w by h at all. Parked panels and pools far off
// screen would otherwise be converted for nothing.
bool Visible(float x, float y, float w, float h, float cx, float cy, float degrees, int tw,
             int th) {
  float x0 = x, y0 = y, x1 = x + w, y1 = y + h;
  if (degrees != 0) {
    // Any turn stays within the circle round the pivot through the farthest corner.
    const float px = x + cx, py = y + cy;
    const float dx = std::max(cx, w - cx), dy = std::max(cy, h - cy);
    const float reach = std::sqrt(dx * dx + dy * dy);
    x0 = px - reach;
    x1 = px + reach;
    y0 = py - reach;
    y1 = py + reach;
  }
  return x1 > 0 && y1 > 0 && x0 < static_cast<float>(tw) && y0 < static_cast<float>(th);
}

}  // namespace

ScenePainter::ScenePainter(SDL_Renderer* renderer, PictureSource pictures, FontSource fonts,
                           SDL_Surface* target)
    : renderer_(renderer),
      direct_(target && target->format->format == SDL_PIXELFORMAT_ARGB8888 ? target : nullptr),
      pictures_(std::move(pictures)),
      text_(std::make_unique<TextCache>(std::move(fonts))),
      bands_(direct_ ? std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                  kMostBands)
                     : 1),
      turned_(static_cast<size_t>(bands_.most())) {
  if (direct_)
    targetImage_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, direct_->w, direct_->h,
                                            static_cast<uint32_t*>(direct_->pixels), direct_->pitch);
  // Boxes that grow with their text are measured with the fonts drawn here.
  SetTextLineMeasure(this, [this](std::string_view text, int line, bool bold, int width) {
    return text_->Fit(text, line, bold, width, 0, true, line).lines;
  });
}

ScenePainter::~ScenePainter() {
  ClearTextLineMeasure(this);
  if (base_) SDL_DestroyTexture(base_);
  if (baseImage_) pixman_image_unref(baseImage_);
  if (targetImage_) pixman_image_unref(targetImage_);
  if (baseSurface_) SDL_FreeSurface(baseSurface_);
  std::free(baseBuffer_);
  for (auto& [key, c] : converted_) Release(c);
  for (uint32_t* buffer : retired_) std::free(buffer);
  for (auto& [name, p] : pictureByName_) SDL_FreeSurface(p.surface);
}

void ScenePainter::AddOp(const Source& source, float x, float y, float w, float h, float cx,
                         float cy, float rotation, uint8_t flip, const Color& color,
                         std::vector<Op>& ops) {
  if (!Visible(x, y, w, h, cx, cy, rotation, targetW_, targetH_)) return;
  // SDL's software renderer truncates the rectangle it is given.
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  const int iw = static_cast<int>(w), ih = static_cast<int>(h);
  if (iw <= 0 || ih <= 0) return;
  const uint32_t alpha = Byte(color.a);
  if (alpha == 0) return;
  Op op;
  Key key;
  key.source = source.id;
  key.w = iw;
  key.h = ih;
  key.flip = flip;
  key.tint = alpha << 24 | static_cast<uint32_t>(Byte(color.r)) << 16 |
             static_cast<uint32_t>(Byte(color.g)) << 8 | Byte(color.b);
  // SDL turns clockwise on a y-down screen; our angles run counter-clockwise.
  const double angle = -static_cast<double>(rotation);
  PixelRect box{0, 0, iw, ih};
  const int quarter = static_cast<int>(angle / 90);
  const bool quarterTurn = quarter == angle / 90;
  if (rotation != 0) box = TurnedBox(iw, ih, angle, cx, cy);
  if (quarterTurn) key.turn = static_cast<uint8_t>((quarter % 4 + 4) % 4);
  key.premultiplied = direct_ && quarterTurn;
  if (key.tint != kNoTint && !converted_.contains(key)) {
    Key plain = key;
    plain.tint = kNoTint;
    uint64_t& last = lastNewTint_[plain];
    const bool moving = last != 0 && frame_ - last <= kKeepOneOffFrames;
    last = frame_;
    if (moving) {
      op.tint = key.tint & 0xFFFFFF;
      op.alpha = static_cast<uint8_t>(alpha);
      key = plain;
      // A fade goes through pixman with an alpha mask; a colour on the
      // move through the painter's own modulated row loop.
      key.premultiplied = key.premultiplied && op.tint == 0xFFFFFF;
    }
  }
  Converted* c = Convert(source, key);
  if (!c) return;
  op.id = c->id;
  op.conv = c;
  if (quarterTurn) {
    op.dst = {ix + box.x, iy + box.y, box.w, box.h};
    op.bounds = op.dst;
    op.blend = !(c->opaque && op.alpha == 255 && op.tint == 0xFFFFFF);
  } else {
    op.dst = {ix, iy, iw, ih};
    op.angle = angle;
    op.centreX = cx;
    op.centreY = cy;
    // A pixel's slack for SDL's own rounding of the turned box.
    op.bounds = {ix + box.x - 1, iy + box.y - 1, box.w + 2, box.h + 2};
    op.blend = true;
  }
  if (!Intersect(op.bounds, {0, 0, targetW_, targetH_}, &op.bounds)) return;
  ops.push_back(op);
}

void ScenePainter::AddPicture(const DrawItem& item, const Camera& camera, std::vector<Op>& ops) {
  const Picture* p = FindPicture(item.picture);
  if (!p) return;
  const float ppu = camera.pixelsPerUnit();
  const float w = std::fabs(item.size.x) * ppu, h = std::fabs(item.size.y) * ppu;
  if (w < 0.01f || h < 0.01f) return;
  // The picture's pivot sits on the item's position and is what it turns about.
  const float px = p->image->pivotX * w, py = (1 - p->image->pivotY) * h;
  const SDL_FPoint at = ToPixels(camera, item.position);
  uint8_t flip = 0;
  if (item.size.x < 0) flip |= kFlipH;
  if (item.size.y < 0) flip |= kFlipV;
  const Source source{p->surface, p->id << 1};
  AddOp(source, at.x - px, at.y - py, w, h, px, py, item.rotation, flip, item.color, ops);
}

void ScenePainter::AddText(const DrawItem& item, const Camera& camera, std::vector<Op>& ops) {
  const float ppu = camera.pixelsPerUnit();
  const float lineHeight = std::fabs(item.size.y);
  if (lineHeight * ppu < 1) return;
  // Letters are set at the size they reach the display, not the logical
  // size, so text stays sharp in a large or high-DPI window.
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  const float density = std::clamp(scaleY, 1.0f, 4.0f);
  const int size = std::min(static_cast<int>(std::lround(lineHeight * ppu * density)), 1024);
  // A text scaled more in x than in y is stretched, not set in another font.
  const float stretch = std::fabs(item.size.x) / lineHeight;
  std::string_view text = item.text;
  int setSize = size, lines = 1;
  if (item.box.x > 0) {
    auto px = [&](float units) { return static_cast<int>(units * ppu * density); };
    const TextCache::Fitted& fit =
        text_->Fit(item.text, size, item.bold, static_cast<int>(px(item.box.x) / stretch),
                   px(item.box.y), item.wrap, static_cast<int>(size * item.shrinkFloor));
    text = fit.text;
    setSize = fit.lineHeight;
    lines = fit.lines;
  }
  const TextCache::Line line = text_->Get(text, setSize, item.bold, item.align);
  if (!line.surface) return;
  const float w = static_cast<float>(line.width) * stretch / density,
              h = static_cast<float>(line.height) / density;
  // The first line's middle sits on the anchor.
  const float firstMiddle = h / static_cast<float>(2 * lines);
  const float anchor = item.align < 0 ? 0.0f : item.align > 0 ? 1.0f : 0.5f;
  const SDL_FPoint at = ToPixels(camera, item.position);
  const Source source{line.surface, line.id << 1 | 1};
  AddOp(source, at.x - anchor * w, at.y - firstMiddle, w, h, anchor * w, firstMiddle,
        item.rotation, 0, item.color, ops);
}

void ScenePainter::BuildOps(DrawList& list, const Camera& camera, std::vector<Op>& ops) {
  targetW_ = camera.pixelWidth;
  targetH_ = camera.pixelHeight;
  ops.clear();
  list.SortBackToFront();
  for (const DrawItem& item : list.items()) {
    if (item.color.a <= 0) continue;
    if (item.kind == DrawItem::Kind::Text)
      AddText(item, camera, ops);
    else
      AddPicture(item, camera, ops);
  }
}

void ScenePainter::Paint(DrawList& list, const Camera& camera) {
  BuildOps(list, camera, ops_);
  // Letterbox bars stay black; the camera's background fills the screen.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Color& bg = camera.background;
  if (direct_) SDL_RenderFlush(renderer_);
  const PixelRect all{0, 0, targetW_, targetH_};
  Fill(all, bg);
  for (const Op& op : ops_) Draw(op, all, turned_[0]);
  EndFrame();
}

void ScenePainter::Invalidate() {
  shownValid_ = false;
}

// `common`: how many copies at the front of this frame's list (the back of
// the picture) are the same as the last frame's.
void ScenePainter::UpdateBase(size_t common, const Camera& camera) {
  const size_t held = baseOps_.size();
  const bool valid = held > 0 && held <= ops_.size() && baseW_ == targetW_ && baseH_ == targetH_ &&
                     std::equal(baseOps_.begin(), baseOps_.end(), ops_.begin());
  if (!valid) baseOps_.clear();
  if (common < baseOps_.size() + kBaseGrowth) {
    steadyFrames_ = 0;
    steadyPrefix_ = SIZE_MAX;
    return;
  }
  steadyPrefix_ = std::min(steadyPrefix_, common);
  if (++steadyFrames_ < kSteadyFrames) return;
  steadyFrames_ = 0;
  size_t count = steadyPrefix_;
  steadyPrefix_ = SIZE_MAX;
  const PixelRect all{0, 0, targetW_, targetH_};
  if (direct_) {
    if (!baseSurface_ || baseW_ != targetW_ || baseH_ != targetH_) {
      if (baseImage_) pixman_image_unref(baseImage_);
      baseImage_ = nullptr;
      if (baseSurface_) SDL_FreeSurface(baseSurface_);
      baseSurface_ = nullptr;
      std::free(baseBuffer_);
      // Not cleared first on one core, as SDL's own surface would be: the
      // bands below paint every pixel and touch its pages for the first time.
      baseBuffer_ = static_cast<uint32_t*>(
          std::malloc(static_cast<size_t>(targetW_) * static_cast<size_t>(targetH_) * 4));
      if (baseBuffer_)
        baseSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(baseBuffer_, targetW_, targetH_, 32,
                                                          targetW_ * 4, SDL_PIXELFORMAT_ARGB8888);
      baseW_ = targetW_;
      baseH_ = targetH_;
      if (!baseSurface_) return;
      baseImage_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, targetW_, targetH_,
                                            static_cast<uint32_t*>(baseSurface_->pixels),
                                            baseSurface_->pitch);
    }
    // In bands of rows, as a changed frame is painted: at 4K the layer is
    // 2.6 M pixels, painted (and touched for the first time) at once.
    SDL_Surface* target = direct_;
    direct_ = baseSurface_;
    background_ = camera.background;
    baseCount_ = count;
    baseBands_ = static_cast<int>(std::clamp<int64_t>(
        int64_t{targetW_} * targetH_ / kBaseBandPixels, 1, static_cast<int64_t>(bands_.most())));
    bands_.Run(baseBands_, &ScenePainter::BaseBand, this);
    direct_ = target;
    baseOps_.assign(ops_.begin(), ops_.begin() + static_cast<ptrdiff_t>(count));
    return;
  }
  if (!base_ || baseW_ != targetW_ || baseH_ != targetH_) {
    if (base_) SDL_DestroyTexture(base_);
    base_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              targetW_, targetH_);
    baseW_ = targetW_;
    baseH_ = targetH_;
    if (!base_) return;  // painted layer by layer, as without it
    SDL_SetTextureBlendMode(base_, SDL_BLENDMODE_NONE);
  }
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, base_) != 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  const Color& bg = camera.background;
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderFillRect(renderer_, nullptr);
  for (size_t i = 0; i < count; ++i) Draw(ops_[i], all, turned_[0]);
  SDL_SetRenderTarget(renderer_, target);
  baseOps_.assign(ops_.begin(), ops_.begin() + static_cast<ptrdiff_t>(count));
}

void ScenePainter::BaseBand(void* self, int band) {
  auto& p = *static_cast<ScenePainter*>(self);
  const int y0 = p.targetH_ * band / p.baseBands_, y1 = p.targetH_ * (band + 1) / p.baseBands_;
  if (y1 <= y0) return;
  const PixelRect rows{0, y0, p.targetW_, y1 - y0};
  p.Fill(rows, p.background_);
  for (size_t i = 0; i < p.baseCount_; ++i)
    p.Draw(p.ops_[i], rows, p.turned_[static_cast<size_t>(band)]);
}

const std::vector<PixelRect>& ScenePainter::PaintChanges(DrawList& list, const Camera& camera) {
  BuildOps(list, camera, ops_);
  damage_.Clear();
  const bool whole = !shownValid_ || shownW_ != targetW_ || shownH_ != targetH_ ||
                     !(shownBackground_ == camera.background);
  size_t common = 0;
  if (whole) {
    baseOps_.clear();
  } else {
    while (common < ops_.size() && common < shownOps_.size() && ops_[common] == shownOps_[common])
      ++common;
  }
  UpdateBase(common, camera);
  if (whole) {
    damage_.Add({0, 0, targetW_, targetH_}, targetW_, targetH_);
  } else {
    // Matches the two lists in order. Outside the rectangles of what is
    // left unmatched on either side, every pixel is covered by the same
    // copies in the same order as before, so it is already right.
    constexpr size_t kLookAhead = 8;
    const std::vector<Op>& was = shownOps_;
    const std::vector<Op>& now = ops_;
    size_t i = 0, j = 0;
    while (i < was.size() && j < now.size()) {
      if (was[i] == now[j]) {
        ++i;
        ++j;
        continue;
      }
      size_t k = i + 1, l = j + 1;
      while (k < was.size() && k <= i + kLookAhead && !(was[k] == now[j])) ++k;
      while (l < now.size() && l <= j + kLookAhead && !(now[l] == was[i])) ++l;
      const bool gone = k < was.size() && k <= i + kLookAhead;   // was[i..k) left
      const bool added = l < now.size() && l <= j + kLookAhead;  // now[j..l) came
      if (gone && (!added || k - i <= l - j)) {
        for (; i < k; ++i) damage_.Add(was[i].bounds, targetW_, targetH_);
      } else if (added) {
        for (; j < l; ++j) damage_.Add(now[j].bounds, targetW_, targetH_);
      } else {
        damage_.Add(was[i++].bounds, targetW_, targetH_);
        damage_.Add(now[j++].bounds, targetW_, targetH_);
      }
    }
    for (; i < was.size(); ++i) damage_.Add(was[i].bounds, targetW_, targetH_);
    for (; j < now.size(); ++j) damage_.Add(now[j].bounds, targetW_, targetH_);
  }
  if (!damage_.rects().empty()) PaintDamage(camera);
  std::swap(ops_, shownOps_);
  shownValid_ = true;
  shownW_ = targetW_;
  shownH_ = targetH_;
  shownBackground_ = camera.background;
  EndFrame();
  return damage_.rects();
}

}  // namespace gf::sdl
