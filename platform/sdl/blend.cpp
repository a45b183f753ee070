/*
 * Blends, turns and stretches rows of 32-bit pixels in software. With SSE2 the blends take four
 * pixels and the turn two at a time, then hand what remains to the scalar loops, which do the
 * whole row without SSE2. One row can pass through both, so the two forms must round alike.
 * Stretching goes through pixman and shares nothing with the rest.
 */
#include "platform/sdl/blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <pixman.h>

#include <cstddef>

namespace gf::sdl {

void BlendRowScalar(uint32_t* d, const uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t sp = s[i], dp = d[i], a = sp >> 24;
    // Red and blue share one word. A negative difference wraps, and the mask drops the wrapped
    // bits: 200 towards 100 at alpha 128 adds -50 and gives 150.
    const uint32_t rb =
        ((dp & 0xFF00FF) + (((sp & 0xFF00FF) - (dp & 0xFF00FF)) * a >> 8)) & 0xFF00FF;
    const uint32_t g = ((dp & 0xFF00) + (((sp & 0xFF00) - (dp & 0xFF00)) * a >> 8)) & 0xFF00;
    const uint32_t da = a + ((dp >> 24) * (a ^ 0xFF) >> 8);
    const uint32_t out = rb | g | da << 24;
    // The shift by 8 divides by 256, so alpha 255 would leave white over black at 254, and alpha 0
    // would lower an opaque target's alpha from 255 to 254. Both ends are therefore picked out
    // exactly.
    d[i] = a == 255 ? sp : a == 0 ? dp : out;
  }
}

void BlendRowModulatedScalar(uint32_t* d, const uint32_t* s, int n, uint32_t tint, uint32_t alpha) {
  const uint32_t mr = tint >> 16 & 0xFF, mg = tint >> 8 & 0xFF, mb = tint & 0xFF;
  for (int i = 0; i < n; ++i) {
    const uint32_t sp = s[i], dp = d[i];
    // The modulating alpha must be 0 to 255. A source alpha of 200 with 128 gives 25600 / 255, cut
    // to 100.
    const uint32_t a = (sp >> 24) * alpha / 255;
    const uint32_t sr = (sp >> 16 & 0xFF) * mr / 255, sg = (sp >> 8 & 0xFF) * mg / 255,
                   sb = (sp & 0xFF) * mb / 255;
    const uint32_t rb =
        ((dp & 0xFF00FF) + (((sr << 16 | sb) - (dp & 0xFF00FF)) * a >> 8)) & 0xFF00FF;
    const uint32_t g = ((dp & 0xFF00) + (((sg << 8) - (dp & 0xFF00)) * a >> 8)) & 0xFF00;
    const uint32_t da = a + ((dp >> 24) * (a ^ 0xFF) >> 8);
    const uint32_t out = rb | g | da << 24;
    d[i] = a == 255 ? (a << 24 | sr << 16 | sg << 8 | sb) : a == 0 ? dp : out;
  }
}

void TurnRowScalar(const uint8_t* src, int pitch, int w, int h, int sdx, int sdy, int icos,
                   int isin, int n, uint32_t* out) {
  const int lastX = w - 1, lastY = h - 1;
  for (int i = 0; i < n; ++i, sdx += icos, sdy += isin) {
    const int dx = sdx >> 16, dy = sdy >> 16;
    // The right and lower neighbours are read too, so the last column and row count as outside,
    // and a picture one pixel wide or high comes out wholly clear. The shift rounds down, so a
    // position of -0.5 gives -1 and is outside.
    if (dx <= -1 || dy <= -1 || dx >= lastX || dy >= lastY) {
      out[i] = 0;
      continue;
    }
    const uint8_t* p00 = src + static_cast<ptrdiff_t>(dy) * pitch + dx * 4;
    const uint8_t* p10 = p00 + pitch;
    const int ex = sdx & 0xFFFF, ey = sdy & 0xFFFF;
    uint32_t px = 0;
    for (int b = 0; b < 4; ++b) {
      const int c00 = p00[b], c01 = p00[4 + b], c10 = p10[b], c11 = p10[4 + b];
      // Blends along x in the upper and lower rows, then between the two along y. With ex at
      // 0x8000, 100 towards 50 gives 100 - 25 = 75.
      const int t1 = ((((c01 - c00) * ex) >> 16) + c00) & 0xFF;
      const int t2 = ((((c11 - c10) * ex) >> 16) + c10) & 0xFF;
      px |= static_cast<uint32_t>(((((t2 - t1) * ey) >> 16) + t1) & 0xFF) << (8 * b);
    }
    out[i] = px;
  }
}

#if defined(__SSE2__)
namespace {

// The masked 32-bit sums above are, channel by channel, d + floor((s - d) * a / 256),
// which is (d * (256 - a) + s * a) >> 8 and never leaves 16 bits: SSE2's
// 16-bit multiplies do eight channels, two pixels, at once.
struct Lanes {
  __m128i zero = _mm_setzero_si128();
  __m128i k255 = _mm_set1_epi16(255);
  __m128i k256 = _mm_set1_epi16(256);
  __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
};

// Two pixels, widened to 16-bit channels (B, G, R, A each); `a` holds each
// pixel's alpha in all four of its channels.
inline __m128i Over(const Lanes& k, __m128i s, __m128i d, __m128i a) {
  // The sum is at most 255 * 256 = 65280, which fits an unsigned lane but not a signed one, so the
  // shift must be logical: 200 and 100 at alpha 128 sum to 38400, which gives 150.
  const __m128i colour = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(k.k256, a)), _mm_mullo_epi16(s, a)), 8);
  const __m128i cover =
      _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(k.k255, a)), 8));
  __m128i out =
      _mm_or_si128(_mm_and_si128(k.alphaLane, cover), _mm_andnot_si128(k.alphaLane, colour));
  const __m128i opaque = _mm_cmpeq_epi16(a, k.k255), clear = _mm_cmpeq_epi16(a, k.zero);
  out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
  return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
}

inline __m128i SpreadAlpha(__m128i v) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
}

// floor(x / 255) for 0 <= x <= 65025, as SDL's modulation divides.
inline __m128i Div255(__m128i x) {
  const __m128i one = _mm_set1_epi16(1);
  // For 254 this is 255 >> 8 = 0, for 255 it is 256 >> 8 = 1, and for 65025 the sum is 65280,
  // still within 16 bits.
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// a + floor((b - a) * e / 65536) for 0 <= e < 65536, channels in 0..255.
// SSE2 multiplies signed lanes only: an e of 32768 or more reads as
// e - 65536, which takes exactly b - a off the high half, so it goes back on.
inline __m128i Lerp(__m128i a, __m128i b, __m128i e) {
  const __m128i d = _mm_sub_epi16(b, a);
  // With d = -50 and e = 32768, read as -32768, the high half is 25; adding d gives -25, as in the
  // scalar loop.
  const __m128i high =
      _mm_add_epi16(_mm_mulhi_epi16(d, e), _mm_and_si128(d, _mm_srai_epi16(e, 15)));
  return _mm_add_epi16(high, a);
}

}  // namespace

void TurnRow(const uint8_t* src, int pitch, int w, int h, int sdx, int sdy, int icos, int isin,
             int n, uint32_t* out) {
  // Where a pixel's neighbours are not all inside, it reads these and comes out clear.
  alignas(8) static const uint8_t kClear[8] = {};
  const int lastX = w - 1, lastY = h - 1;
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const uint8_t* top[2];
    const uint8_t* bottom[2];
    short ex[2], ey[2];
    for (int k = 0; k < 2; ++k, sdx += icos, sdy += isin) {
      const int dx = sdx >> 16, dy = sdy >> 16;
      // Strictly below lastX, so the eight bytes loaded from each row, a pixel and its right
      // neighbour, stay inside it.
      const bool inside = dx > -1 && dy > -1 && dx < lastX && dy < lastY;
      top[k] = inside ? src + static_cast<ptrdiff_t>(dy) * pitch + dx * 4 : kClear;
      bottom[k] = inside ? top[k] + pitch : kClear;
      ex[k] = static_cast<short>(sdx & 0xFFFF);
      ey[k] = static_cast<short>(sdy & 0xFFFF);
    }
    // Each pixel's left and right neighbour side by side, then the two
    // pixels' left neighbours in one register and their right ones in another.
    const __m128i t = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top[0])),
                                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top[1])));
    const __m128i b =
        _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom[0])),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom[1])));
    const __m128i ev = _mm_set_epi16(ex[1], ex[1], ex[1], ex[1], ex[0], ex[0], ex[0], ex[0]);
    const __m128i fv = _mm_set_epi16(ey[1], ey[1], ey[1], ey[1], ey[0], ey[0], ey[0], ey[0]);
    const __m128i upper = Lerp(_mm_unpacklo_epi8(t, zero), _mm_unpackhi_epi8(t, zero), ev);
    const __m128i lower = Lerp(_mm_unpacklo_epi8(b, zero), _mm_unpackhi_epi8(b, zero), ev);
    const __m128i px = Lerp(upper, lower, fv);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(px, px));
  }
  // sdx and sdy have moved on with each pixel done, so an odd last one continues from its own
  // position.
  TurnRowScalar(src, pitch, w, h, sdx, sdy, icos, isin, n - i, out + i);
}

void BlendRow(uint32_t* d, const uint32_t* s, int n) {
  const Lanes k;
  const __m128i all = _mm_set1_epi32(-1);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i a32 = _mm_srli_epi32(sv, 24);
    // Inside a picture most runs of four are wholly opaque or wholly clear.
    const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srai_epi32(sv, 24), all));
    if (opaque == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
      continue;
    }
    // The target stays as it is, without being read. Mixed runs go on to Over, which chooses pixel
    // by pixel.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a32, k.zero)) == 0xFFFF) continue;
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i slo = _mm_unpacklo_epi8(sv, k.zero), shi = _mm_unpackhi_epi8(sv, k.zero);
    const __m128i dlo = _mm_unpacklo_epi8(dv, k.zero), dhi = _mm_unpackhi_epi8(dv, k.zero);
    const __m128i lo = Over(k, slo, dlo, SpreadAlpha(slo));
    const __m128i hi = Over(k, shi, dhi, SpreadAlpha(shi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
  BlendRowScalar(d + i, s + i, n - i);
}

void BlendRowModulated(uint32_t* d, const uint32_t* s, int n, uint32_t tint, uint32_t alpha) {
  const Lanes k;
  const auto mr = static_cast<short>(tint >> 16 & 0xFF), mg = static_cast<short>(tint >> 8 & 0xFF),
             mb = static_cast<short>(tint & 0xFF), ma = static_cast<short>(alpha & 0xFF);
  const __m128i m = _mm_set_epi16(ma, mr, mg, mb, ma, mr, mg, mb);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // An alpha of zero stays zero under modulation, so this can be tested first. Where modulation
    // itself brings alpha to zero, Over keeps the target.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sv, 24), k.zero)) == 0xFFFF) continue;
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i slo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, k.zero), m));
    const __m128i shi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, k.zero), m));
    const __m128i dlo = _mm_unpacklo_epi8(dv, k.zero), dhi = _mm_unpackhi_epi8(dv, k.zero);
    const __m128i lo = Over(k, slo, dlo, SpreadAlpha(slo));
    const __m128i hi = Over(k, shi, dhi, SpreadAlpha(shi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
  BlendRowModulatedScalar(d + i, s + i, n - i, tint, alpha);
}

#else

void TurnRow(const uint8_t* src, int pitch, int w, int h, int sdx, int sdy, int icos, int isin,
             int n, uint32_t* out) {
  TurnRowScalar(src, pitch, w, h, sdx, sdy, icos, isin, n, out);
}

void BlendRow(uint32_t* d, const uint32_t* s, int n) {
  BlendRowScalar(d, s, n);
}

void BlendRowModulated(uint32_t* d, const uint32_t* s, int n, uint32_t tint, uint32_t alpha) {
  BlendRowModulatedScalar(d, s, n, tint, alpha);
}

#endif

void StretchRows(const uint32_t* src, int pitch, int srcW, int srcH, int w, int h, int y0, int y1,
                 uint32_t* out) {
  // Only read: SRC never writes its source.
  pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8b8g8r8, srcW, srcH,
                                                  const_cast<uint32_t*>(src), pitch);
  pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8b8g8r8, w, y1 - y0, out, w * 4);
  if (from && to) {
    // SDL's step from one pixel to the next, in 16.16.
    pixman_transform_t scale;
    pixman_transform_init_identity(&scale);
    // Widened first, as srcW << 16 would overflow an int from 32768 on. From 100 to 200 pixels the
    // step is 32768, half a source pixel. Neither w nor h may be zero.
    scale.matrix[0][0] = static_cast<pixman_fixed_t>((int64_t{srcW} << 16) / w);
    scale.matrix[1][1] = static_cast<pixman_fixed_t>((int64_t{srcH} << 16) / h);
    pixman_image_set_transform(from, &scale);
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Samples past the border take the edge pixel; pixman's default would mix in transparent ones.
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    // Starting the source at y0 makes each row sample where it would in a stretch of the whole
    // picture, so bands meet without a seam.
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, y0, 0, 0, 0, 0, w, y1 - y0);
  }
  // Either image is null if pixman could not create it, and then out is left unwritten. Releasing
  // them does not free the pixels, which stay the caller's.
  if (from) pixman_image_unref(from);
  if (to) pixman_image_unref(to);
}


}  // namespace gf::sdl
