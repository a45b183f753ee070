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

// n pixels of a row of a w by h picture (four bytes a pixel, `pitch` bytes
// a row) turned the way SDL 2.26's software renderer turns one with linear
// filtering (SDL_rotate.c): each target pixel maps back to the source in
// 16.16 fixed point, starting at (sdx, sdy) and stepping (icos, isin) along
// the row, and takes its four neighbours byte by byte; pixels whose four
// neighbours are not all inside the source stay clear. Doing it in the
// painter turns only the pixels a rectangle needs, where SDL turns the
// whole picture into a scratch surface for every rectangle.
void TurnRow(const uint8_t* src, int pitch, int w, int h, int sdx, int sdy, int icos, int isin,
             int n, uint32_t* out);

// Rows [y0, y1) of a srcW by srcH RGBA32 picture (`pitch` bytes a row)
// stretched to w by h exactly as SDL 2.26's SDL_SoftStretchLinear
// stretches the whole of it, into `out`, w pixels a row. SDL's linear
// stretch samples where pixman's bilinear filter samples and weighs the
// same way (7-bit weights, one rounding), so pixman does it here: it can
// stretch a band of rows on its own, as the painter's band threads need,
// where SDL only stretches the whole picture.
void StretchRows(const uint32_t* src, int pitch, int srcW, int srcH, int w, int h, int y0, int y1,
                 uint32_t* out);

// The plain loops the vector ones must agree with, bit for bit.
void BlendRowScalar(uint32_t* d, const uint32_t* s, int n);
void BlendRowModulatedScalar(uint32_t* d, const uint32_t* s, int n, uint32_t tint, uint32_t alpha);
void TurnRowScalar(const uint8_t* src, int pitch, int w, int h, int sdx, int sdy, int icos,
                   int isin, int n, uint32_t* out);

}  // namespace gf::sdl
