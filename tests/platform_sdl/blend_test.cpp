#include "platform/sdl/blend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gf::sdl {
namespace {

// The same numbers on every run.
struct Random {
  uint32_t seed;
  uint32_t operator()() {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  }
};

// The vector loops against the plain ones over every source alpha, with
// runs of four that are all opaque, all clear or mixed, and row lengths
// that leave a tail.
TEST(Blend, VectorRowsMatchThePlainOnesBitForBit) {
  Random next{99u};
  struct Mod {
    uint32_t tint, alpha;
  };
  const Mod mods[] = {
      {0xFFFFFF, 255}, {0x000000, 255}, {0xFF8040, 128}, {0x10F0A0, 1}, {0x7F7F7F, 254}};
  for (int n : {0, 1, 3, 4, 5, 8, 13, 64}) {
    for (int round = 0; round < 600; ++round) {
      std::vector<uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        uint32_t a = (round + i) % 256;
        if (round % 7 == 1) a = 255;
        if (round % 7 == 2) a = 0;
        src[static_cast<size_t>(i)] = a << 24 | (next() & 0xFFFFFF);
        dst[static_cast<size_t>(i)] = next();
      }
      std::vector<uint32_t> want = dst, got = dst;
      BlendRowScalar(want.data(), src.data(), n);
      BlendRow(got.data(), src.data(), n);
      ASSERT_EQ(got, want) << "plain, n " << n << ", round " << round;
      for (const Mod& m : mods) {
        want = dst;
        got = dst;
        BlendRowModulatedScalar(want.data(), src.data(), n, m.tint, m.alpha);
        BlendRowModulated(got.data(), src.data(), n, m.tint, m.alpha);
        ASSERT_EQ(got, want) << "tint " << std::hex << m.tint << ", alpha " << std::dec << m.alpha
                             << ", n " << n << ", round " << round;
      }
    }
  }
}

// Rows that start outside the picture, cross it and leave it, at steps
// either side of half a pixel's fraction (where SSE2's signed multiply
// needs its correction), over pictures down to one pixel.
TEST(Blend, VectorTurnedRowsMatchThePlainOnesBitForBit) {
  Random next{7u};
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1, 1}, Size{2, 2}, Size{5, 3}, Size{37, 20}}) {
    // Padding at the row ends, as SDL's surfaces may have.
    const int pitch = size.w * 4 + 8;
    std::vector<uint8_t> picture(static_cast<size_t>(pitch * size.h));
    for (uint8_t& b : picture) b = static_cast<uint8_t>(next());
    for (int round = 0; round < 400; ++round) {
      const double rad = (round * 7.3) * (3.14159265358979 / 180.0);
      const int icos = static_cast<int>(std::cos(rad) * 65536.0);
      const int isin = static_cast<int>(-std::sin(rad) * 65536.0);
      const int spanX = (size.w + 4) << 16, spanY = (size.h + 4) << 16;
      const int sdx = static_cast<int>(next() % static_cast<uint32_t>(spanX)) - (2 << 16);
      const int sdy = static_cast<int>(next() % static_cast<uint32_t>(spanY)) - (2 << 16);
      const int n = static_cast<int>(next() % 48);
      std::vector<uint32_t> want(static_cast<size_t>(n), 1u), got(static_cast<size_t>(n), 2u);
      TurnRowScalar(picture.data(), pitch, size.w, size.h, sdx, sdy, icos, isin, n, want.data());
      TurnRow(picture.data(), pitch, size.w, size.h, sdx, sdy, icos, isin, n, got.data());
      ASSERT_EQ(got, want) << size.w << "x" << size.h << ", round " << round;
    }
  }
}

// The painter stretches its pictures in bands of rows with pixman; it must
// come to SDL's own linear stretch of the whole picture byte for byte, on
// random pixels, up and down, by odd factors, from a single pixel and to a
// single row, with padding at the source's row ends, whole and in bands.
TEST(Blend, StretchedRowsAreSdlsLinearStretchByteForByte) {
  Random next{7u};
  struct Case {
    int srcW, srcH, w, h;
  };
  const Case cases[] = {{384, 691, 1769, 3188}, {100, 80, 37, 29},  {64, 64, 64, 200},
                        {7, 9, 100, 3},         {300, 50, 301, 51}, {50, 50, 2, 2},
                        {1, 1, 5, 5},           {3, 200, 900, 1},   {13, 17, 13, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.srcW) + "x" + std::to_string(c.srcH) + " to " +
                 std::to_string(c.w) + "x" + std::to_string(c.h));
    const int pitch = c.srcW * 4 + 12;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, c.srcW, c.srcH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, pitch / 4, c.srcH, 32,
                                                         SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(src && padded);
    for (int y = 0; y < c.srcH; ++y)
      for (int x = 0; x < c.srcW; ++x) {
        const uint32_t p = next();
        static_cast<uint32_t*>(src->pixels)[y * src->pitch / 4 + x] = p;
        static_cast<uint32_t*>(padded->pixels)[y * padded->pitch / 4 + x] = p;
      }
    SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(SDL_SoftStretchLinear(src, nullptr, bySdl, nullptr), 0);
    std::vector<uint32_t> want(static_cast<size_t>(c.w) * static_cast<size_t>(c.h));
    for (int y = 0; y < c.h; ++y)
      std::memcpy(&want[static_cast<size_t>(y) * static_cast<size_t>(c.w)],
                  static_cast<const uint8_t*>(bySdl->pixels) + y * bySdl->pitch,
                  static_cast<size_t>(c.w) * 4);
    for (const int bands : {1, 3}) {
      std::vector<uint32_t> got(want.size(), 0x12345678u);
      for (int b = 0; b < bands; ++b) {
        const int y0 = c.h * b / bands, y1 = c.h * (b + 1) / bands;
        if (y1 > y0)
          StretchRows(static_cast<const uint32_t*>(padded->pixels), padded->pitch, c.srcW, c.srcH,
                      c.w, c.h, y0, y1, &got[static_cast<size_t>(y0) * static_cast<size_t>(c.w)]);
      }
      int off = 0;
      for (size_t i = 0; i < got.size(); ++i) off += got[i] != want[i] ? 1 : 0;
      EXPECT_EQ(off, 0) << bands << " bands";
    }
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(padded);
    SDL_FreeSurface(src);
  }
}

}  // namespace
}  // namespace gf::sdl
