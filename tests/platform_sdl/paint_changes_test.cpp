#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "paint_test_util.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/scene_painter.h"

namespace gf::sdl {
namespace {

// Pictures with a different colour in each quarter and a soft edge, so that
// a wrong turn, mirror or scale shows.
Image Quarters(int w, int h, float pivotX, float pivotY) {
  Image img = test::Solid(w, h, 0, pivotX, pivotY);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool right = x >= w / 2, low = y >= h / 2;
      const uint32_t a = (x == 0 || y == 0) ? 128 : 255;
      img.pixels[static_cast<size_t>(y * w + x)] =
          right ? (low ? PackRgba(250, 250, 40, a) : PackRgba(40, 200, 60, a))
                : (low ? PackRgba(40, 60, 230, a) : PackRgba(230, 30, 30, a));
    }
  return img;
}

DrawItem Sprite(std::string picture, Vec3 at, Vec2 size, float rotation = 0, Color color = {}) {
  DrawItem item;
  item.picture = std::move(picture);
  item.position = at;
  item.size = size;
  item.rotation = rotation;
  item.color = color;
  return item;
}

// How SDL's software renderer drew a list when each copy was scaled, tinted
// and turned by SDL itself: the picture the converted copies must keep.
Image PaintedBySdl(DrawList& list, const Camera& camera, test::TestPictures& pictures) {
  const int w = camera.pixelWidth, h = camera.pixelHeight;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  const Color& bg = camera.background;
  SDL_SetRenderDrawColor(r, Uint8(bg.r * 255), Uint8(bg.g * 255), Uint8(bg.b * 255), 255);
  SDL_RenderClear(r);
  list.SortBackToFront();
  std::vector<SDL_Texture*> made;
  for (const DrawItem& item : list.items()) {
    const Image& img = pictures.images.at(item.picture);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       img.width, img.height);
    made.push_back(t);
    SDL_UpdateTexture(t, nullptr, img.pixels.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(t, Uint8(std::lround(item.color.r * 255)),
                           Uint8(std::lround(item.color.g * 255)),
                           Uint8(std::lround(item.color.b * 255)));
    SDL_SetTextureAlphaMod(t, Uint8(std::lround(item.color.a * 255)));
    const float ppu = camera.pixelsPerUnit();
    const float dw = std::fabs(item.size.x) * ppu, dh = std::fabs(item.size.y) * ppu;
    const float px = img.pivotX * dw, py = (1 - img.pivotY) * dh;
    const Vec2 at = camera.WorldToScreenPoint(item.position);
    const SDL_FRect dst{at.x - px, static_cast<float>(h) - at.y - py, dw, dh};
    const SDL_FPoint centre{px, py};
    int flip = SDL_FLIP_NONE;
    if (item.size.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (item.size.y < 0) flip |= SDL_FLIP_VERTICAL;
    SDL_RenderCopyExF(r, t, nullptr, &dst, -item.rotation, &centre,
                      static_cast<SDL_RendererFlip>(flip));
  }
  SDL_RenderPresent(r);
  Image out;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w * h));
  SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch,
                    SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4);
  for (SDL_Texture* t : made) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
  return out;
}

// Pixels whose colour differs by more than `tolerance` in a channel.
int PixelsOff(const Image& a, const Image& b, int tolerance) {
  int off = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const uint32_t p = a.pixels[i], q = b.pixels[i];
    if (std::abs(RedOf(p) - RedOf(q)) > tolerance ||
        std::abs(GreenOf(p) - GreenOf(q)) > tolerance ||
        std::abs(BlueOf(p) - BlueOf(q)) > tolerance)
      ++off;
  }
  return off;
}

class ConvertedCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    pictures.images["Q"] = Quarters(12, 8, 0.5f, 0.5f);
    pictures.images["QCorner"] = Quarters(10, 6, 0.2f, 0.3f);
    pictures.images["Opaque"] = test::Solid(8, 8, PackRgba(90, 140, 200, 255));
    camera.orthographicSize = 4;
    camera.pixelWidth = 96;
    camera.pixelHeight = 96;  // 12 pixels to the unit
    camera.background = Color(0.1f, 0.2f, 0.3f, 1);
  }
  Image Painted(DrawList& list) {
    OffscreenRender target(camera.pixelWidth, camera.pixelHeight, pictures.Source(),
                           test::DejaVu());
    target.Paint(list, camera);
    return target.ToImage();
  }
  // The same through a painter with no surface of its own: it converts each
  // copy on one thread and leaves the copying (and free turns) to SDL.
  Image PaintedThroughSdl(DrawList& list) {
    const int w = camera.pixelWidth, h = camera.pixelHeight;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    Image out;
    {
      ScenePainter bySdl(r, pictures.Source(), test::DejaVu());
      bySdl.Paint(list, camera);
      SDL_RenderPresent(r);
      out.width = w;
      out.height = h;
      out.pixels.resize(static_cast<size_t>(w * h));
      SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return out;
  }
  // Pixels of one item painted here that are off by more than `tolerance`
  // from the same painted through SDL.
  int OffFromSdls(const DrawItem& item, int tolerance) {
    DrawList a, b;
    a.Add(item);
    b.Add(item);
    return PixelsOff(Painted(b), PaintedThroughSdl(a), tolerance);
  }
  test::TestPictures pictures;
  Camera camera;
};

// Quarter turns and mirrors are done by the painter now, not by SDL: they
// must land on the same pixels, the same way round.
TEST_F(ConvertedCopies, LookAsSdlsOwnScaledTintedTurnedAndMirroredCopies) {
  struct Case {
    const char* what;
    DrawItem item;
  };
  const Case cases[] = {
      {"scaled up, tinted", Sprite("Q", {0.3f, 0.1f}, {3.7f, 2.2f}, 0, Color(1, 0.6f, 0.4f, 1))},
      {"scaled down, faded", Sprite("Q", {-0.2f, 0.4f}, {0.7f, 0.45f}, 0, Color(1, 1, 1, 0.5f))},
      {"quarter turn", Sprite("QCorner", {0.4f, -0.3f}, {3, 2}, 90)},
      {"quarter turn back", Sprite("QCorner", {-0.6f, 0.2f}, {3.3f, 1.9f}, -90)},
      {"half turn", Sprite("QCorner", {0.1f, 0.7f}, {2.5f, 1.5f}, 180)},
      {"mirrored", Sprite("Q", {0.2f, 0}, {-3, 2})},
      {"upside down", Sprite("Q", {0, 0.2f}, {3, -2})},
      {"mirrored and turned", Sprite("QCorner", {0.5f, 0.5f}, {-2.6f, 1.6f}, 90)},
      {"turned a full turn", Sprite("QCorner", {-0.5f, 0}, {2, 1.4f}, 360)},
      {"opaque, tinted", Sprite("Opaque", {0.25f, 0.25f}, {2.2f, 1.3f}, 0, Color(0.5f, 1, 1, 1))},
  };
  for (const Case& c : cases) {
    DrawList a, b;
    a.Add(c.item);
    b.Add(c.item);
    const Image want = PaintedBySdl(a, camera, pictures);
    const Image got = Painted(b);
    EXPECT_EQ(PixelsOff(got, want, 3), 0) << c.what;
  }
}

// A copy of hundreds of thousands of pixels (a backdrop at full screen) is
// converted in bands of rows on the band threads: stretched a band at a
// time, turned sideways from the whole stretched picture, mirrored, tinted
// and faded. On noise, where a row or column out of place shows at once, it
// must be the copy converted on one thread, as a painter that leaves the
// copying to SDL makes it.
TEST_F(ConvertedCopies, LargeCopiesConvertedInBandsLookAsSdlsOwn) {
  Image noise = test::Solid(300, 200, 0);
  uint32_t seed = 3;
  for (uint32_t& p : noise.pixels) {
    seed = seed * 1664525u + 1013904223u;
    p = seed | 0xFF000000u;
  }
  pictures.images["Noise"] = noise;
  camera.orthographicSize = 4.8f;
  camera.pixelWidth = 720;
  camera.pixelHeight = 960;  // 100 pixels to the unit
  struct Case {
    const char* what;
    DrawItem item;
    int tolerance;
  };
  const Case cases[] = {
      {"scaled up", Sprite("Noise", {0.1f, 0.2f}, {7.2f, 4.8f}), 0},
      {"larger than the target, tinted",
       Sprite("Noise", {0, 0}, {9.9f, 12.3f}, 0, Color(0.3f, 0.9f, 0.6f, 1)), 0},
      {"quarter turn", Sprite("Noise", {0.3f, -0.2f}, {8.1f, 5.3f}, 90), 0},
      {"quarter turn back, mirrored", Sprite("Noise", {-0.2f, 0.1f}, {-7.7f, 5.1f}, -90), 0},
      {"half turn, upside down", Sprite("Noise", {0.2f, 0.3f}, {7.4f, -6.2f}, 180), 0},
      {"faded", Sprite("Noise", {0, -0.4f}, {6.9f, 5.5f}, 0, Color(1, 1, 1, 0.6f)), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(OffFromSdls(c.item, c.tolerance), 0) << c.what;
}

TEST_F(ConvertedCopies, FreeTurnsStayCloseToSdlsOwn) {
  DrawList a, b;
  a.Add(Sprite("Q", {0.2f, 0.1f}, {3.5f, 2.4f}, 30, Color(0.8f, 1, 0.7f, 0.9f)));
  b.Add(a.items()[0]);
  const Image want = PaintedBySdl(a, camera, pictures);
  const Image got = Painted(b);
  // SDL filters the stretch and the turn apart either way; only rounding
  // along the turned edges may differ.
  EXPECT_LE(PixelsOff(got, want, 6), static_cast<int>(got.pixels.size() / 100));
}

// The painter turns copies itself, over the rectangle it paints only; SDL
// turned the same converted copy whole. A painter with no surface of its
// own still leaves the turns to SDL, so the two can be set side by side.
TEST_F(ConvertedCopies, OwnTurnsMatchSdlsTurnOfTheSameCopy) {
  struct Case {
    const char* what;
    DrawItem item;
  };
  const Case cases[] = {
      {"30 degrees", Sprite("Q", {0.2f, 0.1f}, {3.5f, 2.4f}, 30)},
      {"a little back", Sprite("Q", {-0.4f, 0.3f}, {4.1f, 2.9f}, -7.5f)},
      {"off-centre pivot", Sprite("QCorner", {0.6f, -0.2f}, {3.2f, 2.1f}, 123)},
      {"nearly a whole turn", Sprite("QCorner", {-0.3f, 0.5f}, {2.7f, 1.7f}, 359.5f)},
      {"tinted and faded", Sprite("Q", {0.1f, -0.6f}, {3, 2}, 200, Color(0.8f, 1, 0.6f, 0.7f))},
      {"mirrored", Sprite("QCorner", {0, 0}, {-3, 2.4f}, 45)},
      {"half off the edge", Sprite("Q", {-3.6f, 3.4f}, {4, 3}, 63)},
      {"opaque", Sprite("Opaque", {0.3f, 0.2f}, {2.6f, 1.4f}, -33)},
  };
  for (const Case& c : cases) EXPECT_EQ(OffFromSdls(c.item, 2), 0) << c.what;
}

// A picture grown by a tween is drawn at a new size every frame: the copies
// made on the way are let go rather than piling up, and what is kept stays
// within the cache's bytes.
TEST_F(ConvertedCopies, SizesPassedByATweenAreLetGoAndTheCacheIsBounded) {
  OffscreenRender target(96, 96, pictures.Source(), test::DejaVu());
  for (int f = 0; f < 200; ++f) {
    DrawList list;
    list.Add(Sprite("Q", {0, 0}, {1 + 0.02f * static_cast<float>(f), 1}));
    list.Add(Sprite("Opaque", {1, 1}, {1, 1}));
    target.Paint(list, camera);
  }
  EXPECT_LE(target.painter()->textureCount(), 8);
  // Three sets of ten large sizes, each drawn for a while (about 20 MB a
  // set): the oldest go once the bound is reached.
  size_t most = 0;
  for (int f = 0; f < 60; ++f) {
    DrawList list;
    for (int i = 0; i < 10; ++i)
      list.Add(Sprite("Q", {0, 0}, {58 + static_cast<float>(f / 20 * 10 + i) * 0.1f, 58}));
    target.Paint(list, camera);
    most = std::max(most, target.painter()->cachedBytes());
  }
  EXPECT_GT(most, ScenePainter::kCacheBytes / 2);
  EXPECT_LE(most, ScenePainter::kCacheBytes);
}

// An animation's frames come round again at the same size: once one has
// been let go and asked for again, it is kept rather than converted anew on
// every round. (Each frame is drawn for two frames of the game, shorter
// than a round of four.)
TEST_F(ConvertedCopies, FramesOfAnAnimationThatComeRoundAgainAreKept) {
  const char* frames[] = {"Q", "QCorner", "Opaque", "Q2"};
  pictures.images["Q2"] = Quarters(12, 8, 0.4f, 0.5f);
  OffscreenRender target(96, 96, pictures.Source(), test::DejaVu());
  int least = 1 << 30;
  for (int f = 0; f < 8 * 12; ++f) {
    DrawList list;
    list.Add(Sprite(frames[f / 2 % 4], {0, 0}, {2, 2}));
    target.Paint(list, camera);
    if (f >= 8 * 4) least = std::min(least, target.painter()->textureCount());
  }
  EXPECT_EQ(least, 4);
}

// Painting only what changed must leave the same picture as painting all of
// it: anything else shows as trails. Frames of a small scene: nothing
// changes, one item moves, items come and go, two swap places in the order,
// a colour and a fade run, a turn turns, then many items move at random.
// At 720 by 960 a changed frame is large enough to be painted in bands of
// rows on several threads.
TEST(PaintChanges, LeavesThePictureAFullPaintMakes) {
  for (const int scale : {1, 6}) {
  SCOPED_TRACE("scale " + std::to_string(scale));
  const int tw = 120 * scale, th = 160 * scale;
  test::TestPictures pictures;
  pictures.images["Back"] = test::Solid(8, 8, PackRgba(30, 60, 90, 255));
  pictures.images["Q"] = Quarters(12, 8, 0.5f, 0.5f);
  pictures.images["Disc"] = Quarters(6, 6, 0.5f, 0.5f);
  Camera camera;
  camera.orthographicSize = 4;
  camera.pixelWidth = tw;
  camera.pixelHeight = th;  // 20 pixels to the unit, times the scale
  camera.background = Color(0, 0, 0, 1);
  OffscreenRender incremental(tw, th, pictures.Source(), test::DejaVu());

  uint32_t seed = 12345;
  auto random = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  auto frame = [&](int f) {
    DrawList list;
    list.Add(Sprite("Back", {0, 0, 5}, {5, 7}));
    list.Add(Sprite("Q", {-1, 2, 1}, {2, 1.5f}));
    if (f < 3 || f > 5) list.Add(Sprite("Q", {1, -2, 1}, {1.5f, 1}));
    if (f >= 3) list.Add(Sprite("Disc", {0.5f, 0.5f, 1}, {1, 1}));
    const float x = f >= 2 ? 0.35f : 0.0f;
    DrawItem a = Sprite("Q", {x, 0, 0}, {2, 2}), b = Sprite("Disc", {0.5f, 0.3f, 0}, {1.5f, 1.5f});
    if (f >= 4) std::swap(a, b);
    list.Add(a);
    list.Add(b);
    if (f >= 6 && f < 14) {
      const float t = static_cast<float>(f - 6) / 8;
      list.Add(Sprite("Q", {-1, -1, 0}, {1.5f, 1.5f}, 0, Color(1, 1 - t, t, 1)));
      list.Add(Sprite("Disc", {1.2f, 2, 0}, {1, 1}, 0, Color(1, 1, 1, 1 - t)));
      list.Add(Sprite("Q", {-0.5f, -3, 0}, {2, 1}, 15 * static_cast<float>(f)));
    }
    if (f >= 14)
      for (int i = 0; i < 30; ++i)
        list.Add(Sprite(i % 2 ? "Q" : "Disc", {random() * 6 - 3, random() * 8 - 4, -1},
                        {0.3f + random(), 0.3f + random()}, 0,
                        Color(1, 1, 1, random() < 0.3f ? 0.6f : 1)));
    if (f == 20) camera.background = Color(0.2f, 0, 0, 1);
    return list;
  };

  for (int f = 0; f < 26; ++f) {
    DrawList list = frame(f), copy = list;
    const std::vector<PixelRect>& rects = incremental.PaintChanges(list, camera);
    int64_t area = 0;
    for (const PixelRect& r : rects) area += static_cast<int64_t>(r.w) * r.h;
    if (f == 1) {
      EXPECT_TRUE(rects.empty()) << "nothing changed";
    }
    if (f == 2) {
      EXPECT_FALSE(rects.empty());
      EXPECT_LT(area, tw * th / 4) << "only round the moved item";
    }
    OffscreenRender whole(tw, th, pictures.Source(), test::DejaVu());
    whole.Paint(copy, camera);
    // A colour on the move is tinted by SDL rather than beforehand: a
    // level of rounding apart at most.
    ASSERT_EQ(PixelsOff(incremental.ToImage(), whole.ToImage(), 2), 0) << "frame " << f;
  }
  }
}

}  // namespace
}  // namespace gf::sdl
