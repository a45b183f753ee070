#include "platform/sdl/blend.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gf::sdl
