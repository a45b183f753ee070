#pragma once

#include <cstdint>

namespace gf::sdl {

// Rows of ARGB8888 blended over rows of ARGB8888 the way SDL 2.26's
// blitter for per-pixel alpha does (each channel d + (s - d) * a >> 8, the
// destination's alpha a + dA * (255 - a) >> 8, opaque and clear source
// pixels copied or skipped exactly), so that what the painter blends itself
// matches what SDL drew before to the level.
void BlendRow(uint32_t* d, const uint32_t* s, int n);

// The same after SDL's colour and alpha modulation of the source
// (c * m / 255 in each channel): `tint` is 0xRRGGBB.
void BlendRowModulated(uint32_t* d, const uint32_t* s, int n, uint32_t tint, uint32_t alpha);

// The plain loops the vector ones must agree with, bit for bit.
void BlendRowScalar(uint32_t* d, const uint32_t* s, int n);
void BlendRowModulatedScalar(uint32_t* d, const uint32_t* s, int n, uint32_t tint, uint32_t alpha);

}  // namespace gf::sdl
