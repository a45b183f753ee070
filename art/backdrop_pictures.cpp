#include <vector>

#include "art/canvas.h"
#include "art/makers.h"
#include "art/shapes.h"

namespace gf::art::make {
namespace {

// Backdrops are drawn behind everything and are mostly soft light, so they are
// made at 48 texels per unit (about a third of a 1080-wide screen's density);
// the soft layers are made at a quarter of that and filtered up.
constexpr float kBackdropTexels = 48.0f;

struct SkyLook {
  Rgba top, middle, bottom;
  Rgba haze;             // colour of the cloud banks
  float clouds = 0.5f;   // cloud strength
  Rgba glow;             // the big light low on the horizon
  float glowY = -0.6f;   // its height, -1 bottom .. 1 top
  float stars = 0;       // star strength
  float circuit = 0.3f;  // strength of the circuit traces
  Rgba trace;
  float cell = 0.8f;     // size of a circuit cell
  float density = 0.3f;  // share of cells that carry a trace
  float skyline = 0;     // height of the city of towers (fraction of the picture), 0 none
  uint32_t seed = 1;
};

// Traces on a grid of cells: a cell holds a straight run, a bend with a pad,
// or nothing; runs reach the cell edges so neighbours join up like wiring on
// a board. Each cell is drawn inside its own small box, so the cost follows
// the traces, not the picture.
void DrawCircuit(Canvas& c, const SkyLook& s, float cell, float density) {
  const int nx = static_cast<int>(std::ceil(c.HalfWidth() / cell)) + 1;
  const int ny = static_cast<int>(std::ceil(c.HalfHeight() / cell)) + 1;
  const float reach = 0.12f;
  for (int iy = -ny; iy < ny; ++iy) {
    for (int ix = -nx; ix < nx; ++ix) {
      const float h = Hash(ix, iy, s.seed + 7);
      if (h >= density) continue;
      const float kind = h / density;  // 0..1: which pattern
      const Vec2 o{(ix + 0.5f) * cell, (iy + 0.5f) * cell};
      const float half = cell * 0.5f;
      Box box{o.x - half - reach, o.y - half - reach, o.x + half + reach, o.y + half + reach};
      Vec2 a, b, m;
      bool bend = false;
      if (kind < 0.35f) {
        a = {o.x - half, o.y};
        b = {o.x + half, o.y};
        box.y0 = o.y - reach;
        box.y1 = o.y + reach;
      } else if (kind < 0.65f) {
        a = {o.x, o.y - half};
        b = {o.x, o.y + half};
        box.x0 = o.x - reach;
        box.x1 = o.x + reach;
      } else {
        const float sx = kind < 0.82f ? 1.0f : -1.0f;
        a = {o.x + sx * half, o.y};
        m = o;
        b = {o.x, o.y + sx * half};
        bend = true;
      }
      c.Paint(box, [&](Vec2 p) {
        float d = Segment(p, a, bend ? m : b);
        if (bend) d = std::min(d, Segment(p, m, b));
        if (d > reach) return Rgba{};
        float line = Smoothstep(0.03f, 0.012f, d) + 0.3f * Smoothstep(reach, 0.0f, d);
        if (bend) {
          const float pad = Len(p - m) - 0.05f;
          line = std::max(line, Smoothstep(0.012f, 0.0f, pad) * 1.2f);
        }
        return WithAlpha(s.trace, Clamp01(line * s.circuit));
      });
    }
  }
}

void DrawStars(Canvas& c, const SkyLook& s, float heightUnits) {
  const float sc = 0.4f;
  const int nx = static_cast<int>(std::ceil(c.HalfWidth() / sc)) + 1;
  const int ny = static_cast<int>(std::ceil(c.HalfHeight() / sc)) + 1;
  for (int cy = -ny; cy < ny; ++cy) {
    for (int cx = -nx; cx < nx; ++cx) {
      const float hs = Hash(cx, cy, s.seed + 3);
      if (hs <= 0.55f) continue;
      const Vec2 at{(cx + 0.2f + 0.6f * Hash(cx, cy, s.seed + 4)) * sc,
                    (cy + 0.2f + 0.6f * Hash(cx, cy, s.seed + 5)) * sc};
      const float fade = Smoothstep(-heightUnits * 0.25f, heightUnits * 0.2f, at.y);
      if (fade <= 0) continue;
      const float size = 0.012f + 0.03f * (hs - 0.55f);
      const float reach = size * 5;
      c.Paint({at.x - reach, at.y - reach, at.x + reach, at.y + reach}, [&](Vec2 p) {
        const float r = Len(p - at);
        const float b =
            Smoothstep(size + 0.02f, size * 0.3f, r) + 0.25f * Smoothstep(reach, 0.0f, r);
        return WithAlpha(Rgb8(230, 240, 255), Clamp01(b * s.stars * fade));
      });
    }
  }
}

// Towers of varying height with lit windows and red lights on the masts.
void DrawSkyline(Canvas& c, const SkyLook& s, float heightUnits) {
  const float skyTop = -heightUnits * 0.5f + s.skyline * heightUnits;
  const float tw = 0.42f;
  c.Paint({-c.HalfWidth(), -c.HalfHeight(), c.HalfWidth(), skyTop + 1.2f}, [&](Vec2 p) {
    const int ti = static_cast<int>(std::floor(p.x / tw));
    const float th = skyTop - 0.2f + 1.1f * Hash(ti, 0, s.seed + 9);
    const bool mast = Hash(ti, 1, s.seed + 9) > 0.5f;
    Rgba out{};
    if (p.y < th) {
      Rgba tower = Rgb8(10, 12, 30);
      const float lx = p.x / 0.105f, ly = p.y / 0.14f;
      const int wx = static_cast<int>(std::floor(lx)), wy = static_cast<int>(std::floor(ly));
      const float inx = lx - wx, iny = ly - wy;
      if (inx > 0.3f && inx < 0.7f && iny > 0.3f && iny < 0.7f &&
          Hash(wx, wy, s.seed + 11) > 0.62f && p.y < th - 0.1f) {
        tower = Mix(tower, Rgb8(255, 214, 120), 0.55f + 0.45f * Hash(wx, wy, s.seed + 12));
      }
      out = WithAlpha(tower, Smoothstep(0.0f, 0.03f, th - p.y));
    } else if (mast && std::fabs(p.x - (ti + 0.5f) * tw) < 0.012f && p.y < th + 0.25f) {
      out = WithAlpha(Rgb8(60, 70, 110), 0.8f);
    }
    if (mast) {
      const float tip = Smoothstep(0.07f, 0.0f, Len(p - Vec2{(ti + 0.5f) * tw, th + 0.25f}));
      if (tip > 0) out = Mix(WithAlpha(out, out.a), WithAlpha(Rgb8(255, 80, 90), 1), tip);
    }
    return out;
  });
}

Image Backdrop(const SkyLook& s, float widthUnits, float heightUnits) {
  const int w = static_cast<int>(widthUnits * kBackdropTexels);
  const int h = static_cast<int>(heightUnits * kBackdropTexels);
  // Soft layer: gradient, glow and cloud banks at a quarter of the size.
  const int lw = w / 4 + 2, lh = h / 4 + 2;
  std::vector<Rgba> soft(static_cast<size_t>(lw) * lh);
  for (int y = 0; y < lh; ++y) {
    const float v = 1 - 2.0f * y / (lh - 1);  // 1 top .. -1 bottom
    const Rgba base = v > 0 ? Mix(s.middle, s.top, v) : Mix(s.middle, s.bottom, -v);
    for (int x = 0; x < lw; ++x) {
      const float u = 2.0f * x / (lw - 1) - 1;
      const float wx = u * widthUnits * 0.5f, wy = v * heightUnits * 0.5f;
      Rgba c = base;
      const float g = std::exp(-((u * u) * 1.2f + (v - s.glowY) * (v - s.glowY) * 9.0f));
      c = Mix(c, s.glow, Clamp01(g * s.glow.a));
      if (s.clouds > 0) {
        const float n = Fbm(wx * 0.35f + 3.1f, wy * 0.9f, 4, s.seed);
        c = Mix(c, s.haze, Smoothstep(0.45f, 0.75f, n) * s.clouds * s.haze.a);
      }
      soft[static_cast<size_t>(y) * lw + x] = c;
    }
  }
  Canvas canvas(w, h, kBackdropTexels);
  const float sx = (lw - 1.0f) / (w - 1), sy = (lh - 1.0f) / (h - 1);
  canvas.PaintXY([&](int x, int y, Vec2) {
    const float fx = x * sx, fy = y * sy;
    const int x0 = std::min(static_cast<int>(fx), lw - 2),
              y0 = std::min(static_cast<int>(fy), lh - 2);
    const float tx = fx - x0, ty = fy - y0;
    const Rgba* r0 = &soft[static_cast<size_t>(y0) * lw + x0];
    const Rgba* r1 = r0 + lw;
    return WithAlpha(Mix(Mix(r0[0], r0[1], tx), Mix(r1[0], r1[1], tx), ty), 1);
  });
  if (s.circuit > 0) DrawCircuit(canvas, s, s.cell, s.density);
  if (s.stars > 0) DrawStars(canvas, s, heightUnits);
  if (s.skyline > 0) DrawSkyline(canvas, s, heightUnits);
  return canvas.ToImage(kBackdropTexels);
}

}  // namespace

// The game screen's two backdrops, light enough to take the level's tint
// (the background is multiplied by the level colours).
Image Sky(int night) {
  SkyLook s;
  if (night == 0) {
    s.top = Rgb8(70, 110, 200);
    s.middle = Rgb8(120, 150, 225);
    s.bottom = Rgb8(210, 170, 220);
    s.haze = WithAlpha(Rgb8(235, 225, 255), 0.5f);
    s.glow = WithAlpha(Rgb8(255, 210, 170), 0.7f);
    s.glowY = -0.75f;
    s.trace = Rgb8(200, 225, 255);
    s.circuit = 0.3f;
    s.seed = 5;
  } else {
    s.top = Rgb8(28, 26, 82);
    s.middle = Rgb8(64, 54, 140);
    s.bottom = Rgb8(120, 70, 160);
    s.haze = WithAlpha(Rgb8(120, 100, 200), 0.45f);
    s.glow = WithAlpha(Rgb8(90, 200, 230), 0.55f);
    s.glowY = -0.85f;
    s.stars = 1.0f;
    s.trace = Rgb8(120, 210, 255);
    s.circuit = 0.35f;
    s.seed = 9;
  }
  return Backdrop(s, 8.0f, 14.4f);
}

// Storm night over a city of towers; the title flickers it like lightning.
Image TitleSky(int) {
  SkyLook s;
  s.top = Rgb8(12, 14, 46);
  s.middle = Rgb8(40, 40, 110);
  s.bottom = Rgb8(70, 60, 140);
  s.haze = WithAlpha(Rgb8(150, 150, 230), 0.55f);
  s.clouds = 0.8f;
  s.glow = WithAlpha(Rgb8(140, 170, 255), 0.6f);
  s.glowY = 0.45f;
  s.stars = 0.8f;
  s.circuit = 0;
  s.skyline = 0.2f;
  s.seed = 13;
  return Backdrop(s, 8.0f, 14.4f);
}

// The level map: a dark circuit board the level chips sit on.
Image MapSky(int) {
  SkyLook s;
  s.top = Rgb8(14, 30, 52);
  s.middle = Rgb8(18, 48, 70);
  s.bottom = Rgb8(12, 30, 50);
  s.haze = WithAlpha(Rgb8(30, 80, 100), 0.5f);
  s.clouds = 0.5f;
  s.glow = WithAlpha(Rgb8(40, 120, 140), 0.4f);
  s.glowY = 0;
  s.trace = Rgb8(70, 200, 190);
  s.circuit = 0.55f;
  s.cell = 0.6f;
  s.density = 0.55f;
  s.seed = 17;
  return Backdrop(s, 8.0f, 14.4f);
}

// Covers the screen while a level is prepared: plain and tiny, filtered up.
Image LoadingBack(int) {
  Canvas c(32, 58, 4.0f);
  c.Paint(c.Whole(), [](Vec2 p) {
    const float v = Clamp01(0.5f + p.y / 14.4f);
    const float vignette = 1 - 0.5f * Clamp01(Len({p.x / 4.0f, p.y / 7.2f}) - 0.3f);
    Rgba col = Tone(Mix(Rgb8(16, 18, 50), Rgb8(40, 36, 96), v), vignette);
    col.a = 1;
    return col;
  });
  return c.ToImage(4.0f);
}

}  // namespace gf::art::make
