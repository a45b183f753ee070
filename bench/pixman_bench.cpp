// The painter's hand-written row loops (platform/sdl/blend.h) against
// pixman's compositing on the same pictures, the way the painter uses them:
// a picture blended over an opaque backdrop, the same faded (and tinted, the
// edge clouds), and a picture turned by a free angle and blended (the
// gears). The painter took pixman's OVER for plain blends, where it won.
// pixman takes premultiplied pixels, so its sources are premultiplied once
// beforehand, as a painter built on it would keep its converted copies.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "art/picture.h"
#include "platform/sdl/blend.h"

namespace {

// ARGB8888 (as the painter's converted copies) from art's RGBA, straight or
// premultiplied.
std::vector<uint32_t> Argb(const gf::art::Image& img, bool premultiply) {
  std::vector<uint32_t> out(img.pixels.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const uint32_t p = img.pixels[i];
    uint32_t r = p & 0xFF, g = p >> 8 & 0xFF, b = p >> 16 & 0xFF;
    const uint32_t a = p >> 24;
    if (premultiply) {
      r = (r * a + 127) / 255;
      g = (g * a + 127) / 255;
      b = (b * a + 127) / 255;
    }
    out[i] = a << 24 | r << 16 | g << 8 | b;
  }
  return out;
}

struct Scene {
  int w, h;
  std::vector<uint32_t> straight, premultiplied, backdrop, target;
  explicit Scene(const char* name) {
    const gf::art::Image& img = *gf::art::Picture(name);
    w = img.width;
    h = img.height;
    straight = Argb(img, false);
    premultiplied = Argb(img, true);
    backdrop.resize(straight.size());
    for (size_t i = 0; i < backdrop.size(); ++i)
      backdrop[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0x00FFFFFF);
    target = backdrop;
  }
  pixman_image_t* Image(std::vector<uint32_t>& px) const {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, px.data(), w * 4);
  }
};

// Times `pass`, each run from the backdrop again, as a frame's layer is.
template <class Pass>
void Passes(benchmark::State& state, Scene& s, Pass pass) {
  for (auto _ : state) {
    std::memcpy(s.target.data(), s.backdrop.data(), s.target.size() * 4);
    pass();
    benchmark::DoNotOptimize(s.target.data());
  }
  state.SetItemsProcessed(state.iterations() * s.w * s.h);
}

// pixman's OVER of the premultiplied picture through `mask` (none: a plain
// blend), its source set up by `prepare` (a transform, a filter).
template <class Prepare>
void PixmanOver(benchmark::State& state, const char* name, pixman_image_t* mask, Prepare prepare) {
  Scene s(name);
  pixman_image_t* src = s.Image(s.premultiplied);
  pixman_image_t* dst = s.Image(s.target);
  prepare(src, s);
  Passes(state, s, [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, s.w, s.h);
  });
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

void Untouched(pixman_image_t*, const Scene&) {}

// BlendRowModulated row by row with `tint` at 60 %.
void ModulatedOwn(benchmark::State& state, const char* name, uint32_t tint) {
  Scene s(name);
  Passes(state, s, [&] {
    for (int y = 0; y < s.h; ++y)
      gf::sdl::BlendRowModulated(&s.target[static_cast<size_t>(y) * s.w],
                                 &s.straight[static_cast<size_t>(y) * s.w], s.w, tint, 153);
  });
}

// A picture blended over the backdrop: BlendRow against pixman's OVER.
void BM_BlendOwn(benchmark::State& state, const char* name) {
  Scene s(name);
  Passes(state, s, [&] {
    for (int y = 0; y < s.h; ++y)
      gf::sdl::BlendRow(&s.target[static_cast<size_t>(y) * s.w],
                        &s.straight[static_cast<size_t>(y) * s.w], s.w);
  });
}

void BM_BlendPixman(benchmark::State& state, const char* name) {
  PixmanOver(state, name, nullptr, Untouched);
}

// Faded to 60 %: BlendRowModulated with a white tint against OVER through
// a solid alpha mask. A colour tint (the edge clouds' timer colour) has no
// one-pass form in pixman: a component-alpha mask would also scale the
// backdrop's share by the tint, a different picture; so the painter keeps
// its own loop for modulated copies.
void BM_FadedOwn(benchmark::State& state, const char* name) {
  ModulatedOwn(state, name, 0xFFFFFF);
}

void BM_FadedPixman(benchmark::State& state, const char* name) {
  const pixman_color_t fade{0, 0, 0, static_cast<uint16_t>(0xFFFF * 153 / 255)};
  PixmanOver(state, name, pixman_image_create_solid_fill(&fade), Untouched);
}

// The tinted cloud as the painter draws it, for the figure beside the fade.
void BM_TintedOwn(benchmark::State& state, const char* name) {
  ModulatedOwn(state, name, 0xFF8040);
}

// Turned by 17 degrees about the centre, filtered, and blended: TurnRow and
// BlendRow row by row (as the painter's DrawTurned) against one OVER of a
// bilinear, transformed source.
constexpr double kAngle = 17.0 * M_PI / 180.0;

void BM_TurnOwn(benchmark::State& state, const char* name) {
  Scene s(name);
  std::vector<uint32_t> row(static_cast<size_t>(s.w));
  const int isin = static_cast<int>(-std::sin(kAngle) * 65536.0);
  const int icos = static_cast<int>(std::cos(kAngle) * 65536.0);
  const double cx = s.w / 2.0, cy = s.h / 2.0;
  Passes(state, s, [&] {
    for (int y = 0; y < s.h; ++y) {
      const double sx = 0.5 - cx, sy = y + 0.5 - cy;
      const int sdx = static_cast<int>(icos * sx - isin * sy + cx * 65536.0 - 32768);
      const int sdy = static_cast<int>(isin * sx + icos * sy + cy * 65536.0 - 32768);
      gf::sdl::TurnRow(reinterpret_cast<const uint8_t*>(s.straight.data()), s.w * 4, s.w, s.h, sdx,
                       sdy, icos, isin, s.w, row.data());
      gf::sdl::BlendRow(&s.target[static_cast<size_t>(y) * s.w], row.data(), s.w);
    }
  });
}

void BM_TurnPixman(benchmark::State& state, const char* name) {
  PixmanOver(state, name, nullptr, [](pixman_image_t* src, const Scene& s) {
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    const double cx = s.w / 2.0, cy = s.h / 2.0;
    // Target to source: about the centre, by the angle the other way round.
    pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(-cx),
                               pixman_double_to_fixed(-cy));
    pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(kAngle)),
                            pixman_double_to_fixed(-std::sin(kAngle)));
    pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(cx), pixman_double_to_fixed(cy));
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  });
}

}  // namespace

BENCHMARK_CAPTURE(BM_BlendOwn, Gem, "orbs_1");
BENCHMARK_CAPTURE(BM_BlendPixman, Gem, "orbs_1");
BENCHMARK_CAPTURE(BM_BlendOwn, Cloud, "Cloud");
BENCHMARK_CAPTURE(BM_BlendPixman, Cloud, "Cloud");
BENCHMARK_CAPTURE(BM_FadedOwn, Cloud, "Cloud");
BENCHMARK_CAPTURE(BM_FadedPixman, Cloud, "Cloud");
BENCHMARK_CAPTURE(BM_TintedOwn, Cloud, "Cloud");
BENCHMARK_CAPTURE(BM_TurnOwn, Gear, "Gear");
BENCHMARK_CAPTURE(BM_TurnPixman, Gear, "Gear");
