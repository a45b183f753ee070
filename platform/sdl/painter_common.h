#pragma once

// What the files of the scene painter share; not for use elsewhere.

#include "platform/sdl/sdl_api.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/sdl/paint_rects.h"

namespace gf::sdl::painter {

inline Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

constexpr uint8_t kFlipH = 1, kFlipV = 2;
constexpr uint32_t kNoTint = 0xFFFFFFFF;  // alpha and colour, as ARGB
// Painted frames a converted picture is kept without being drawn; one drawn
// in a few frames only (a size passed by a tween) goes sooner. A tint asked
// for again within kKeepOneOffFrames is a colour on the move.
constexpr uint64_t kKeepFrames = 150;
constexpr uint64_t kKeepOneOffFrames = 3;

inline uint32_t* Row(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                     static_cast<ptrdiff_t>(y) * s->pitch) +
         x;
}

inline SDL_Rect ToSdl(const PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace gf::sdl::painter
