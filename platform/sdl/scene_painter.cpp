#include "platform/sdl/scene_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/log.h"
#include "platform/sdl/blend.h"

namespace gf::sdl {
namespace {

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

constexpr uint8_t kFlipH = 1, kFlipV = 2;
constexpr uint32_t kNoTint = 0xFFFFFFFF;  // alpha and colour, as ARGB
// Larger than any window's side; a tween that blows a picture up past it
// would otherwise make a texture of gigabytes.
constexpr int kMaxSide = 8192;
// Painted frames a converted picture is kept without being drawn; one drawn
// in a few frames only (a size passed by a tween) goes sooner.
constexpr uint64_t kKeepFrames = 150;
constexpr uint64_t kKeepOneOffFrames = 3;
// The back of the picture is painted into a layer of its own once it has
// stayed the same for this many frames, and again when this many more
// copies have joined it.
constexpr int kSteadyFrames = 5;
constexpr size_t kBaseGrowth = 3;
// More changed rectangles than this are merged, the two that waste least first.
constexpr size_t kMaxDirtyRects = 24;
// Rectangles about this close are painted as one: each costs a pass over
// the draw list and a clipped copy per item it meets.
constexpr int kMergeGap = 8;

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

// Where SDL's software renderer puts a w by h copy turned by `angle` degrees
// (clockwise) about (cx, cy), relative to the unturned copy's corner. The
// same sums as SDL's, in the same precision, so the box lands on the same
// pixels as SDL's own turned copy did.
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

bool Intersect(const PixelRect& a, const PixelRect& b, PixelRect* out) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return false;
  if (out) *out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Contains(const PixelRect& outer, const PixelRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

uint32_t* Row(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                     static_cast<ptrdiff_t>(y) * s->pitch) +
         x;
}

SDL_Rect ToSdl(const PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

size_t ScenePainter::KeyHash::operator()(const Key& k) const {
  uint64_t h = k.source * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.w)) << 32 | static_cast<uint32_t>(k.h)) +
       0x7F4A7C15ull + (h << 6) + (h >> 2);
  h ^= (static_cast<uint64_t>(k.tint) << 16 | static_cast<uint64_t>(k.turn) << 8 | k.flip) +
       0x9E3779B9ull + (h << 6) + (h >> 2);
  return static_cast<size_t>(h);
}

ScenePainter::ScenePainter(SDL_Renderer* renderer, PictureSource pictures, FontSource fonts,
                           SDL_Surface* target)
    : renderer_(renderer),
      direct_(target && target->format->format == SDL_PIXELFORMAT_ARGB8888 ? target : nullptr),
      pictures_(std::move(pictures)),
      text_(std::make_unique<TextCache>(std::move(fonts))) {}

ScenePainter::~ScenePainter() {
  if (base_) SDL_DestroyTexture(base_);
  if (baseSurface_) SDL_FreeSurface(baseSurface_);
  for (auto& [key, c] : converted_) Release(c);
  for (auto& [name, p] : pictureByName_) SDL_FreeSurface(p.surface);
}

const ScenePainter::Picture* ScenePainter::FindPicture(const std::string& name) {
  if (auto it = pictureByName_.find(name); it != pictureByName_.end())
    return it->second.surface ? &it->second : nullptr;
  // Remembered even when missing, so a bad name is reported once, not per frame.
  Picture& p = pictureByName_[name];
  p.image = pictures_ ? pictures_(name) : nullptr;
  if (!p.image || p.image->Empty()) {
    Log::Error("<color=red>no picture \"" + name + "\"</color>");
    return nullptr;
  }
  // Only ever read: the stretch and the conversion write elsewhere.
  p.surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(p.image->pixels.data()),
                                                 p.image->width, p.image->height, 32,
                                                 p.image->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!p.surface) {
    Log::Error("picture \"" + name + "\" not read: " + SDL_GetError());
    return nullptr;
  }
  p.id = nextId_++;
  return &p;
}

// The picture stretched as SDL's software renderer stretches (linear, to
// the whole-pixel size it draws at), mirrored and quarter-turned as SDL
// would after that, tinted and faded as SDL's modulation does
// (c * tint / 255, alpha too), in the
// layout SDL blends fastest.
void ScenePainter::Release(const Converted& c) {
  if (c.texture) SDL_DestroyTexture(c.texture);
  if (c.pixels) SDL_FreeSurface(c.pixels);
  cachedBytes_ -= c.bytes;
}

SDL_Texture* ScenePainter::TextureOf(Converted& c) {
  if (c.texture || !c.pixels) return c.texture;
  c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                c.pixels->w, c.pixels->h);
  if (!c.texture) {
    Log::Error(std::string("picture texture not made: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(c.texture, nullptr, c.pixels->pixels, c.pixels->pitch);
  // Turns that are not quarter turns are filtered by SDL as before.
  SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
  const size_t more = static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4;
  c.bytes += more;
  cachedBytes_ += more;
  return c.texture;
}

ScenePainter::Converted* ScenePainter::Convert(const Source& source, const Key& key) {
  if (auto it = converted_.find(key); it != converted_.end()) {
    Converted& c = it->second;
    if (c.lastUse != frame_) ++c.framesUsed;
    c.lastUse = frame_;
    return &c;
  }
  if (key.w > kMaxSide || key.h > kMaxSide) return nullptr;
  SDL_Surface* src = source.surface;
  SDL_Surface* scaled = src;
  if (key.w != src->w || key.h != src->h) {
    scaled = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!scaled || SDL_SoftStretchLinear(src, nullptr, scaled, nullptr) != 0) {
      Log::Error(std::string("picture not scaled: ") + SDL_GetError());
      if (scaled) SDL_FreeSurface(scaled);
      return nullptr;
    }
  }
  const bool sideways = key.turn % 2 != 0;
  const int outW = sideways ? key.h : key.w, outH = sideways ? key.w : key.h;
  Converted c;
  c.pixels = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!c.pixels) {
    Log::Error(std::string("picture not converted: ") + SDL_GetError());
    if (scaled != src) SDL_FreeSurface(scaled);
    return nullptr;
  }
  void* out = c.pixels->pixels;
  const int outPitch = c.pixels->pitch;
  const uint32_t tr = key.tint >> 16 & 0xFF, tg = key.tint >> 8 & 0xFF, tb = key.tint & 0xFF,
                 ta = key.tint >> 24;
  const bool tinted = key.tint != kNoTint;
  const int w = key.w, h = key.h;
  const auto* in = static_cast<const uint8_t*>(scaled->pixels);
  bool opaque = true;
  for (int y = 0; y < outH; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) +
                                            static_cast<ptrdiff_t>(y) * outPitch);
    for (int x = 0; x < outW; ++x) {
      // Back through the clockwise quarter turns, then the mirroring.
      int fx = x, fy = y;
      switch (key.turn) {
        case 1:
          fx = y;
          fy = h - 1 - x;
          break;
        case 2:
          fx = w - 1 - x;
          fy = h - 1 - y;
          break;
        case 3:
          fx = w - 1 - y;
          fy = x;
          break;
        default:
          break;
      }
      if (key.flip & kFlipH) fx = w - 1 - fx;
      if (key.flip & kFlipV) fy = h - 1 - fy;
      uint32_t p;
      std::memcpy(&p, in + static_cast<ptrdiff_t>(fy) * scaled->pitch + fx * 4, 4);
      uint32_t r = p & 0xFF, g = p >> 8 & 0xFF, b = p >> 16 & 0xFF;
      uint32_t a = p >> 24;
      if (tinted) {
        r = r * tr / 255;
        g = g * tg / 255;
        b = b * tb / 255;
        a = a * ta / 255;
      }
      opaque = opaque && a == 255;
      row[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  if (scaled != src) SDL_FreeSurface(scaled);
  c.id = nextId_++;
  c.w = outW;
  c.h = outH;
  c.opaque = opaque;
  c.bytes = static_cast<size_t>(outW) * static_cast<size_t>(outH) * 4;
  c.lastUse = frame_;
  c.framesUsed = 1;
  if (auto it = letGo_.find(key); it != letGo_.end()) {
    c.recurs = true;
    letGo_.erase(it);
  }
  cachedBytes_ += c.bytes;
  Converted& kept = converted_.emplace(key, c).first->second;
  if (!direct_) {
    // Drawn by SDL only: the pixels live in the texture.
    const bool made = TextureOf(kept) != nullptr;
    SDL_FreeSurface(kept.pixels);
    kept.pixels = nullptr;
    cachedBytes_ -= kept.bytes / 2;
    kept.bytes /= 2;
    if (!made) {
      Release(kept);
      converted_.erase(key);
      return nullptr;
    }
  }
  return &kept;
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

void ScenePainter::Draw(const Op& op, const PixelRect& clip) {
  if (direct_ && op.angle != 0) {
    DrawTurned(op, clip);
    return;
  }
  if (direct_) {
    PixelRect r;
    if (!Intersect(op.dst, clip, &r) || !Intersect(r, {0, 0, direct_->w, direct_->h}, &r)) return;
    SDL_Surface* src = op.conv->pixels;
    const bool plain = op.alpha == 255 && op.tint == 0xFFFFFF;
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
void ScenePainter::DrawTurned(const Op& op, const PixelRect& clip) {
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
  turned_.resize(static_cast<size_t>(r.w));
  const bool plain = op.alpha == 255 && op.tint == 0xFFFFFF;
  const int skip = r.x - at.x;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const double srcY = box.y + (y - at.y) + 0.5 - op.centreY;
    const int sdx = static_cast<int>((icos * srcX - isin * srcY) + cx - kHalf) + skip * icos;
    const int sdy = static_cast<int>((isin * srcX + icos * srcY) + cy - kHalf) + skip * isin;
    const SDL_Surface* src = op.conv->pixels;
    TurnRow(static_cast<const uint8_t*>(src->pixels), src->pitch, src->w, src->h, sdx, sdy, icos,
            isin, r.w, turned_.data());
    uint32_t* d = Row(direct_, r.x, y);
    if (plain)
      BlendRow(d, turned_.data(), r.w);
    else
      BlendRowModulated(d, turned_.data(), r.w, op.tint, op.alpha);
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
  for (const Op& op : ops_) Draw(op, all);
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
      if (baseSurface_) SDL_FreeSurface(baseSurface_);
      baseSurface_ =
          SDL_CreateRGBSurfaceWithFormat(0, targetW_, targetH_, 32, SDL_PIXELFORMAT_ARGB8888);
      baseW_ = targetW_;
      baseH_ = targetH_;
      if (!baseSurface_) return;
    }
    SDL_Surface* target = direct_;
    direct_ = baseSurface_;
    Fill(all, camera.background);
    for (size_t i = 0; i < count; ++i) Draw(ops_[i], all);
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
  for (size_t i = 0; i < count; ++i) Draw(ops_[i], all);
  SDL_SetRenderTarget(renderer_, target);
  baseOps_.assign(ops_.begin(), ops_.begin() + static_cast<ptrdiff_t>(count));
}

void ScenePainter::AddDirty(PixelRect r) {
  if (!Intersect(r, {0, 0, targetW_, targetH_}, &r)) return;
  auto area = [](const PixelRect& a) { return static_cast<int64_t>(a.w) * a.h; };
  for (size_t i = 0; i < dirty_.size();) {
    // Painted as one when that paints few pixels more than the two would:
    // neighbours and near copies of one item, not the arms of an L.
    const PixelRect& d = dirty_[i];
    PixelRect both{};
    const int64_t overlap = Intersect(d, r, &both) ? area(both) : 0;
    const PixelRect u = Union(d, r);
    const int64_t waste = area(u) - (area(d) + area(r) - overlap);
    if (waste <= std::max<int64_t>(kMergeGap * (u.w + u.h), (area(d) + area(r)) / 8)) {
      r = u;
      dirty_.erase(dirty_.begin() + static_cast<ptrdiff_t>(i));
      i = 0;  // the grown rectangle may now meet one already passed
    } else {
      ++i;
    }
  }
  dirty_.push_back(r);
  if (dirty_.size() <= kMaxDirtyRects) return;
  // One too many: the two that waste least when painted as one become one.
  size_t bi = 0, bj = 1;
  int64_t best = INT64_MAX;
  for (size_t i = 0; i < dirty_.size(); ++i)
    for (size_t j = i + 1; j < dirty_.size(); ++j) {
      const int64_t waste = area(Union(dirty_[i], dirty_[j])) - area(dirty_[i]) - area(dirty_[j]);
      if (waste < best) {
        best = waste;
        bi = i;
        bj = j;
      }
    }
  const PixelRect merged = Union(dirty_[bi], dirty_[bj]);
  dirty_.erase(dirty_.begin() + static_cast<ptrdiff_t>(bj));
  dirty_.erase(dirty_.begin() + static_cast<ptrdiff_t>(bi));
  // The merged one may now meet others.
  AddDirty(merged);
}

// Into pieces_: what of dirty_[k] the rectangles before it leave, so that
// no pixel is painted twice where changed rectangles overlap (the corners
// of a frame of edges, an item's old and new place).
void ScenePainter::SplitOff(const PixelRect& r, size_t k) {
  // Past this many a rectangle is painted whole, overlaps and all.
  constexpr size_t kMaxPieces = 32;
  pieces_.assign(1, r);
  for (size_t j = 0; j < k && !pieces_.empty(); ++j) {
    const PixelRect& d = dirty_[j];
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
      return;
    }
    std::swap(pieces_, split_);
  }
}

const std::vector<PixelRect>& ScenePainter::PaintChanges(DrawList& list, const Camera& camera) {
  BuildOps(list, camera, ops_);
  dirty_.clear();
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
    dirty_.push_back({0, 0, targetW_, targetH_});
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
        for (; i < k; ++i) AddDirty(was[i].bounds);
      } else if (added) {
        for (; j < l; ++j) AddDirty(now[j].bounds);
      } else {
        AddDirty(was[i++].bounds);
        AddDirty(now[j++].bounds);
      }
    }
    for (; i < was.size(); ++i) AddDirty(was[i].bounds);
    for (; j < now.size(); ++j) AddDirty(now[j].bounds);
  }
  if (!dirty_.empty()) {
    auto covers = [](const Op& op, const PixelRect& r) {
      return !op.blend && op.angle == 0 && Contains(op.dst, r);
    };
    for (size_t k = 0; k < dirty_.size(); ++k) {
      SplitOff(dirty_[k], k);
      for (const PixelRect& r : pieces_) {
        const SDL_Rect clip = ToSdl(r);
        SDL_RenderSetClipRect(renderer_, &clip);
        // What lies under the last opaque copy that covers the rectangle
        // (the backdrop, mostly) would only be painted over.
        const size_t based = baseOps_.size();
        size_t first = ops_.size();
        while (first > based && !covers(ops_[first - 1], r)) --first;
        if (first > based) {
          --first;
        } else if (based > 0 && direct_) {
          for (int y = r.y; y < r.y + r.h; ++y)
            std::memcpy(Row(direct_, r.x, y), Row(baseSurface_, r.x, y),
                        static_cast<size_t>(r.w) * 4);
        } else if (based > 0) {
          SDL_RenderCopy(renderer_, base_, &clip, &clip);
        } else {
          Fill(r, camera.background);
        }
        for (size_t i = first; i < ops_.size(); ++i)
          if (Intersect(ops_[i].bounds, r, nullptr)) Draw(ops_[i], r);
      }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  std::swap(ops_, shownOps_);
  shownValid_ = true;
  shownW_ = targetW_;
  shownH_ = targetH_;
  shownBackground_ = camera.background;
  EndFrame();
  return dirty_;
}

void ScenePainter::EndFrame() {
  text_->EndFrame();
  // Not what this frame drew: its copies may still be queued in SDL.
  auto stale = [this](const Converted& c) {
    const uint64_t idle = frame_ - c.lastUse;
    // A size a slow tween passes is held for a few frames only.
    const uint64_t keep = kKeepOneOffFrames + 2 * static_cast<uint64_t>(c.framesUsed - 1);
    return idle >= (c.recurs ? kKeepFrames : std::min(kKeepFrames, keep));
  };
  std::erase_if(converted_, [&](auto& kv) {
    if (!stale(kv.second)) return false;
    if (!kv.second.recurs) letGo_[kv.first] = frame_;
    Release(kv.second);
    return true;
  });
  if (frame_ % 30 == 0) {
    auto old = [this](auto& kv) { return frame_ - kv.second > kKeepFrames; };
    std::erase_if(lastNewTint_, old);
    std::erase_if(letGo_, old);
  }
  while (cachedBytes_ > kCacheBytes) {
    auto oldest = converted_.end();
    for (auto it = converted_.begin(); it != converted_.end(); ++it)
      if (it->second.lastUse != frame_ &&
          (oldest == converted_.end() || it->second.lastUse < oldest->second.lastUse))
        oldest = it;
    if (oldest == converted_.end()) break;
    Release(oldest->second);
    converted_.erase(oldest);
  }
  ++frame_;
}

}  // namespace gf::sdl
