// The painter's converted copies: each picture and line of text converted
// once to the size, tint, mirroring and quarter turn it is drawn at, kept
// while it is drawn and let go a while after.
#include "platform/sdl/sdl_api.h"
#include <pixman.h>

#include <cstring>

#include "platform/log.h"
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

void ScenePainter::Release(const Converted& c) {
  if (c.texture) SDL_DestroyTexture(c.texture);
  if (c.image) pixman_image_unref(c.image);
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

// The picture stretched as SDL's software renderer stretches (linear, to
// the whole-pixel size it draws at), mirrored and quarter-turned as SDL
// would after that, tinted and faded as SDL's modulation does
// (c * tint / 255, alpha too), in the layout SDL blends fastest.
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
      if (key.premultiplied && a != 255) {
        r = (r * a + 127) / 255;
        g = (g * a + 127) / 255;
        b = (b * a + 127) / 255;
      }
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
  if (key.premultiplied)
    c.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, outW, outH,
                                       static_cast<uint32_t*>(c.pixels->pixels), c.pixels->pitch);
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
