// The painter's converted copies: each picture and line of text converted
// once to the size, tint, mirroring and quarter turn it is drawn at, kept
// while it is drawn and let go a while after.
#include "platform/sdl/sdl_api.h"
#include <pixman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/log.h"
#include "platform/sdl/blend.h"
#include "platform/sdl/painter_common.h"
#include "platform/sdl/scene_painter.h"

namespace gf::sdl {
namespace {

using namespace painter;

// Larger than any window's side; a tween that blows a picture up past it
// would otherwise make a texture of gigabytes.
constexpr int kMaxSide = 8192;
// The copies of one screen take a few times the target's own pixels
// (backdrop, board, clouds, gems at their sizes).
constexpr size_t kCacheTargets = 6;
// A sideways copy's stretched picture is kept for the next one up to this
// many pixels (the edge clouds at 4K are 0.4 M).
constexpr size_t kKeepStretched = size_t{1} << 20;
// Converted copies of this many bytes or more are freed a frame later.
constexpr size_t kRetireBytes = size_t{4} << 20;

}  // namespace

size_t ScenePainter::KeyHash::operator()(const Key& k) const {
  uint64_t h = k.source * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.w)) << 32 | static_cast<uint32_t>(k.h)) +
       0x7F4A7C15ull + (h << 6) + (h >> 2);
  h ^= (static_cast<uint64_t>(k.tint) << 17 | static_cast<uint64_t>(k.premultiplied) << 16 |
       static_cast<uint64_t>(k.turn) << 8 | k.flip) +
       0x9E3779B9ull + (h << 6) + (h >> 2);
  return static_cast<size_t>(h);
}

size_t ScenePainter::CacheBytes() const {
  const size_t target = static_cast<size_t>(targetW_) * static_cast<size_t>(targetH_) * 4;
  return std::max(kCacheBytes, kCacheTargets * target);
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

void ScenePainter::FreePixels(Converted& c) {
  if (c.pixels) SDL_FreeSurface(c.pixels);
  std::free(c.buffer);
  c.pixels = nullptr;
  c.buffer = nullptr;
}

void ScenePainter::Release(const Converted& c) {
  if (c.texture) SDL_DestroyTexture(c.texture);
  if (c.image) pixman_image_unref(c.image);
  if (c.pixels) SDL_FreeSurface(c.pixels);
  // A large buffer goes back to the system a frame or more later, one a
  // frame: handing back a backdrop's 22 MB at 4K takes milliseconds, which
  // the frame that let it go (the one that converted the next) can spare
  // least.
  if (c.buffer && c.bytes >= kRetireBytes)
    retired_.push_back(c.buffer);
  else
    std::free(c.buffer);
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

namespace {

// x / 255 for every x up to 255 * 255 + 127, without a division, in 16
// bits: the compiler knows neither the range nor that 16 bits hold it, and
// the row loop below is then plain enough to be done on vectors of eight.
inline uint16_t Div255(uint16_t x) {
  return static_cast<uint16_t>(static_cast<uint16_t>(x + 1 + (x >> 8)) >> 8);
}
inline uint16_t Times(uint16_t a, uint16_t b) {
  return static_cast<uint16_t>(a * b);
}

// One row of a converted copy: `n` RGBA32 pixels from `in`, `step` pixels
// apart (1 when kAlong), tinted and faded as SDL's modulation does
// (c * tint / 255, alpha too), premultiplied when asked (which leaves an
// opaque pixel as it is), as ARGB8888. True when every pixel is opaque.
template <bool kTinted, bool kPremultiplied, bool kAlong>
bool ConvertRow(const uint32_t* in, ptrdiff_t step, int n, uint32_t tint, uint32_t* out) {
  const auto tr = static_cast<uint16_t>(tint >> 16 & 0xFF), tg = static_cast<uint16_t>(tint >> 8 & 0xFF),
             tb = static_cast<uint16_t>(tint & 0xFF), ta = static_cast<uint16_t>(tint >> 24);
  uint16_t all = 0xFF;
  for (int x = 0; x < n; ++x) {
    const uint32_t p = kAlong ? in[x] : in[x * step];
    auto r = static_cast<uint16_t>(p & 0xFF), g = static_cast<uint16_t>(p >> 8 & 0xFF),
         b = static_cast<uint16_t>(p >> 16 & 0xFF), a = static_cast<uint16_t>(p >> 24);
    if constexpr (kTinted) {
      r = Div255(Times(r, tr));
      g = Div255(Times(g, tg));
      b = Div255(Times(b, tb));
      a = Div255(Times(a, ta));
    }
    all &= a;
    if constexpr (kPremultiplied) {
      r = Div255(static_cast<uint16_t>(Times(r, a) + 127));
      g = Div255(static_cast<uint16_t>(Times(g, a) + 127));
      b = Div255(static_cast<uint16_t>(Times(b, a) + 127));
    }
    out[x] = uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
  }
  return all == 0xFF;
}

template <bool kTinted, bool kPremultiplied>
bool ConvertRowAny(const uint32_t* in, ptrdiff_t step, int n, uint32_t tint, uint32_t* out) {
  return step == 1 ? ConvertRow<kTinted, kPremultiplied, true>(in, 1, n, tint, out)
                   : ConvertRow<kTinted, kPremultiplied, false>(in, step, n, tint, out);
}

// A conversion is shared out in bands when each gets at least this many pixels.
constexpr int64_t kConvertBandPixels = 96 * 1024;
// Rows a band stretches at a time.
constexpr int kChunkPixels = 64 * 1024;

}  // namespace

// Output rows [y0, y1) of conversion_: each pixel read back through the
// clockwise quarter turns, then the mirroring, from the stretched picture.
void ScenePainter::ConvertRows(int y0, int y1, std::vector<uint32_t>& chunk, uint8_t& opaque) {
  const Conversion& cv = conversion_;
  const Key& key = cv.key;
  const SDL_Surface* src = cv.source;
  const int w = key.w, h = key.h;
  const bool scaled = w != src->w || h != src->h;
  const bool tinted = key.tint != kNoTint;
  const uint32_t tint = key.tint;
  const int outW = cv.out->w;
  auto row = [&](const uint32_t* in, ptrdiff_t step, int y) {
    uint32_t* out = Row(cv.out, 0, y);
    const bool all =
        tinted ? (key.premultiplied ? ConvertRowAny<true, true>(in, step, outW, tint, out)
                                    : ConvertRowAny<true, false>(in, step, outW, tint, out))
               : (key.premultiplied ? ConvertRowAny<false, true>(in, step, outW, tint, out)
                                    : ConvertRowAny<false, false>(in, step, outW, tint, out));
    if (!all) opaque = 0;
  };
  const bool flipH = (key.flip & kFlipH) != 0, flipV = (key.flip & kFlipV) != 0;
  if (key.turn % 2 == 0) {
    // Upright or upside down: a row of the copy is a row of the picture.
    const bool backX = (key.turn == 2) != flipH, backY = (key.turn == 2) != flipV;
    const int rows = std::max(1, kChunkPixels / w);
    for (int a = y0; a < y1; a += rows) {
      const int b = std::min(y1, a + rows);
      // The picture's rows this chunk reads: [r0, r1).
      const int r0 = backY ? h - b : a, r1 = backY ? h - a : b;
      const uint32_t* pixels;
      ptrdiff_t pitch;
      if (scaled) {
        chunk.resize(static_cast<size_t>(w) * static_cast<size_t>(r1 - r0));
        StretchRows(static_cast<const uint32_t*>(src->pixels), src->pitch, src->w, src->h, w, h, r0,
                    r1, chunk.data());
        pixels = chunk.data();
        pitch = w;
      } else {
        pixels = static_cast<const uint32_t*>(src->pixels) + static_cast<ptrdiff_t>(r0) * (src->pitch / 4);
        pitch = src->pitch / 4;
      }
      for (int y = a; y < b; ++y) {
        const int fy = (backY ? h - 1 - y : y) - r0;
        const uint32_t* in = pixels + static_cast<ptrdiff_t>(fy) * pitch;
        row(backX ? in + w - 1 : in, backX ? -1 : 1, y);
      }
    }
    return;
  }
  // Sideways: a row of the copy is a column of the picture.
  const uint32_t* pixels = scaled ? cv.stretched : static_cast<const uint32_t*>(src->pixels);
  const ptrdiff_t pitch = scaled ? w : src->pitch / 4;
  for (int y = y0; y < y1; ++y) {
    int fx, startY;
    ptrdiff_t down;
    if (key.turn == 1) {
      fx = flipH ? w - 1 - y : y;
      startY = flipV ? 0 : h - 1;
      down = flipV ? 1 : -1;
    } else {
      fx = flipH ? y : w - 1 - y;
      startY = flipV ? h - 1 : 0;
      down = flipV ? -1 : 1;
    }
    row(pixels + static_cast<ptrdiff_t>(startY) * pitch + fx, down * pitch, y);
  }
}

void ScenePainter::StretchBand(void* self, int band) {
  auto& p = *static_cast<ScenePainter*>(self);
  const Conversion& cv = p.conversion_;
  const int h = cv.key.h;
  const int y0 = h * band / cv.bands, y1 = h * (band + 1) / cv.bands;
  if (y1 > y0)
    StretchRows(static_cast<const uint32_t*>(cv.source->pixels), cv.source->pitch, cv.source->w,
                cv.source->h, cv.key.w, h, y0, y1,
                p.stretched_.data() + static_cast<ptrdiff_t>(y0) * cv.key.w);
}

void ScenePainter::ConvertBand(void* self, int band) {
  auto& p = *static_cast<ScenePainter*>(self);
  const Conversion& cv = p.conversion_;
  const int h = cv.out->h;
  const int y0 = h * band / cv.bands, y1 = h * (band + 1) / cv.bands;
  auto b = static_cast<size_t>(band);
  if (y1 > y0) p.ConvertRows(y0, y1, p.chunks_[b], p.conversion_.opaque[b]);
}

// The picture stretched as SDL's software renderer stretches (linear, to
// the whole-pixel size it draws at), mirrored and quarter-turned as SDL
// would after that, tinted and faded as SDL's modulation does, in the
// layout SDL blends fastest. A large one is converted in bands of rows on
// the painter's band threads, so that a frame that first draws a backdrop
// at a new size (a window grown to full screen, the endless run's next
// sky) does not wait for one core to convert millions of pixels.
ScenePainter::Converted* ScenePainter::Convert(const Source& source, const Key& key) {
  if (auto it = converted_.find(key); it != converted_.end()) {
    Converted& c = it->second;
    if (c.lastUse != frame_) ++c.framesUsed;
    c.lastUse = frame_;
    return &c;
  }
  if (key.w > kMaxSide || key.h > kMaxSide) return nullptr;
  SDL_Surface* src = source.surface;
  const bool sideways = key.turn % 2 != 0;
  const int outW = sideways ? key.h : key.w, outH = sideways ? key.w : key.h;
  Converted c;
  // Not SDL's own surface, which clears its pixels on one core first: every
  // pixel is written below, and its pages are first touched in bands.
  c.buffer = static_cast<uint32_t*>(
      std::malloc(static_cast<size_t>(outW) * static_cast<size_t>(outH) * 4));
  c.pixels = c.buffer ? SDL_CreateRGBSurfaceWithFormatFrom(c.buffer, outW, outH, 32, outW * 4,
                                                           SDL_PIXELFORMAT_ARGB8888)
                      : nullptr;
  if (!c.pixels) {
    Log::Error(std::string("picture not converted: ") + SDL_GetError());
    std::free(c.buffer);
    return nullptr;
  }
  Conversion& cv = conversion_;
  cv.source = src;
  cv.key = key;
  cv.out = c.pixels;
  cv.bands = static_cast<int>(std::clamp<int64_t>(
      int64_t{outW} * outH / kConvertBandPixels, 1, static_cast<int64_t>(bands_.most())));
  cv.opaque.assign(static_cast<size_t>(cv.bands), 1);
  if (chunks_.size() < static_cast<size_t>(cv.bands)) chunks_.resize(static_cast<size_t>(cv.bands));
  cv.stretched = nullptr;
  if (sideways && (key.w != src->w || key.h != src->h)) {
    stretched_.resize(static_cast<size_t>(key.w) * static_cast<size_t>(key.h));
    bands_.Run(cv.bands, &ScenePainter::StretchBand, this);
    cv.stretched = stretched_.data();
  }
  bands_.Run(cv.bands, &ScenePainter::ConvertBand, this);
  const bool opaque = std::all_of(cv.opaque.begin(), cv.opaque.end(), [](uint8_t o) { return o; });
  if (stretched_.size() > kKeepStretched) {
    stretched_.clear();
    stretched_.shrink_to_fit();
  }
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
  if (key.premultiplied)
    c.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, outW, outH,
                                       static_cast<uint32_t*>(c.pixels->pixels), c.pixels->pitch);
  Converted& kept = converted_.emplace(key, c).first->second;
  if (!direct_) {
    // Drawn by SDL only: the pixels live in the texture.
    const bool made = TextureOf(kept) != nullptr;
    FreePixels(kept);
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

void ScenePainter::EndFrame() {
  if (!retired_.empty()) {
    std::free(retired_.front());
    retired_.erase(retired_.begin());
  }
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
  const size_t most = CacheBytes();
  while (cachedBytes_ > most) {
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
