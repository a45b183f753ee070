#include "platform/sdl/blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace gf::sdl {
namespace {

// The vector loops against the plain ones over every source alpha, with
// runs of four that are all opaque, all clear or mixed, and row lengths
// that leave a tail.
TEST(Blend, VectorRowsMatchThePlainOnesBitForBit) {
  uint32_t seed = 99;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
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
  uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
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

}  // namespace
}  // namespace gf::sdl
