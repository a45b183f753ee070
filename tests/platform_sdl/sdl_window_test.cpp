#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/sprite_renderer.h"
#include "platform/sdl/offscreen.h"

namespace gf::sdl {
namespace {

// These run on SDL's dummy video driver (ctest sets it): a real window
// with nothing on a display, which is enough for the event and frame paths.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowOptions options;
    options.allowHeadlessDriver = true;
    // At the logical size, whatever the dummy display's size.
    options.placeFromSettings = false;
    std::string error;
    window = SdlWindow::Open(options, &error);
    ASSERT_NE(window, nullptr) << error;
  }
  std::unique_ptr<SdlWindow> window;
  Runtime rt;
};

TEST(SdlWindowRefusal, ADisplaylessDriverIsRefusedWithAReason) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  EXPECT_EQ(SdlWindow::Open(WindowOptions{}, &error), nullptr);
  EXPECT_NE(error.find("\"dummy\""), std::string::npos) << error;
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

TEST_F(SdlWindowTest, PushedInputArrivesThroughTheEventStreamInScreenPixels) {
  window->PushMouseButton(true, {100, 700});
  ASSERT_TRUE(window->RunFrame(rt));
  EXPECT_TRUE(rt.input.mouseDown);
  EXPECT_EQ(rt.input.mousePosition, Vec2(100, 700));
  EXPECT_EQ(rt.clock.frame, 1u);

  window->PushMouseMotion({300, 200});
  ASSERT_TRUE(window->RunFrame(rt));
  EXPECT_FALSE(rt.input.mouseDown);
  EXPECT_TRUE(rt.input.mouseHeld);
  EXPECT_EQ(rt.input.mousePosition, Vec2(300, 200));

  window->PushMouseButton(false, {300, 200});
  window->PushKey(true);
  ASSERT_TRUE(window->RunFrame(rt));
  EXPECT_TRUE(rt.input.mouseUp);
  EXPECT_TRUE(rt.input.backKey);
  EXPECT_FALSE(rt.input.menuKey);
}

// A click quicker than a frame: both edges reach the game, one a frame.
TEST_F(SdlWindowTest, AClickWithinOneFrameArrivesAsAPressThenARelease) {
  window->PushMouseButton(true, {100, 700});
  window->PushMouseButton(false, {100, 700});
  ASSERT_TRUE(window->RunFrame(rt));
  EXPECT_TRUE(rt.input.mouseDown);
  EXPECT_FALSE(rt.input.mouseUp);
  ASSERT_TRUE(window->RunFrame(rt));
  EXPECT_FALSE(rt.input.mouseDown);
  EXPECT_TRUE(rt.input.mouseUp);
  EXPECT_EQ(rt.input.mousePosition, Vec2(100, 700));
}

TEST_F(SdlWindowTest, TheClockStandsStillWhileMinimised) {
  ASSERT_TRUE(window->RunFrame(rt));
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&e);
  // A click while minimised is kept for the frame that finally runs.
  window->PushMouseButton(true, {10, 10});
  ASSERT_TRUE(window->RunFrame(rt));
  ASSERT_TRUE(window->RunFrame(rt));
  EXPECT_TRUE(window->minimised());
  EXPECT_EQ(rt.clock.frame, 1u);

  e.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&e);
  ASSERT_TRUE(window->RunFrame(rt));
  EXPECT_EQ(rt.clock.frame, 2u);
  EXPECT_TRUE(rt.input.mouseDown);
}

TEST_F(SdlWindowTest, F11TogglesFullScreen) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F11;
  ASSERT_FALSE(window->fullscreen());
  SDL_PushEvent(&e);
  ASSERT_TRUE(window->RunFrame(rt));
  EXPECT_TRUE(window->fullscreen());
  SDL_PushEvent(&e);
  ASSERT_TRUE(window->RunFrame(rt));
  EXPECT_FALSE(window->fullscreen());
}

// Full screen and back gives the window the place it had before, and that
// is the place remembered, not the full screen's size (which SDL may still
// report when the window system has not resized the window back, as
// without a window manager, or when the game ends straight after).
TEST(SdlWindowPlace, FullScreenAndBackKeepsTheWindowedPlace) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  Settings start;
  start.window = WindowPlace{40, 30, 360, 640};
  InstallSettings(start);
  WindowOptions options;
  options.allowHeadlessDriver = true;
  std::string error;
  std::unique_ptr<SdlWindow> window = SdlWindow::Open(options, &error);
  ASSERT_NE(window, nullptr) << error;
  Runtime rt;
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&f11);
  ASSERT_TRUE(window->RunFrame(rt));
  ASSERT_TRUE(window->fullscreen());
  ASSERT_TRUE(CurrentSettings().window.has_value());
  const WindowPlace before = *CurrentSettings().window;
  EXPECT_EQ(before.width, 360);
  EXPECT_EQ(before.height, 640);
  SDL_PushEvent(&f11);
  ASSERT_TRUE(window->RunFrame(rt));
  ASSERT_FALSE(window->fullscreen());
  EXPECT_FALSE(CurrentSettings().fullscreen);
  window.reset();
  ASSERT_TRUE(CurrentSettings().window.has_value());
  EXPECT_EQ(*CurrentSettings().window, before);
  InstallSettings({});
}

TEST_F(SdlWindowTest, ClosingEndsTheLoop) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_FALSE(window->RunFrame(rt));
  EXPECT_TRUE(window->closed());
  EXPECT_EQ(rt.clock.frame, 0u);
}

TEST_F(SdlWindowTest, AScreenshotHasTheLogicalSize) {
  rt.camera.background = Color(1, 0, 0, 1);
  ASSERT_TRUE(window->RunFrame(rt));
  const std::string path =
      testing::TempDir() + "gemfall-window-shot-" + std::to_string(getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(window->SaveScreenshot(rt, path, &error)) << error;
  const Image shot = LoadPng(path, &error);
  ASSERT_EQ(shot.width, 540) << error;
  ASSERT_EQ(shot.height, 960);
  EXPECT_EQ(shot.At(270, 480), PackRgba(255, 0, 0, 255));
  std::filesystem::remove(path);
}

// The first frame may draw exactly what the window starts out believing it
// shows (nothing, on the default camera's black): the canvas it has just
// made must still be painted, not shown as it came.
TEST_F(SdlWindowTest, AFreshCanvasIsPaintedEvenWhenNothingChanged) {
  ASSERT_TRUE(window->RunFrame(rt));
  const std::string path =
      testing::TempDir() + "gemfall-window-blank-" + std::to_string(getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(window->SaveScreenshot(rt, path, &error)) << error;
  const Image shot = LoadPng(path, &error);
  ASSERT_FALSE(shot.Empty()) << error;
  EXPECT_EQ(shot.At(10, 10), PackRgba(0, 0, 0, 255));
  std::filesystem::remove(path);
}

// A window grown to full screen paints its first frame at the new size
// with every picture made again at that size: what it shows is what a
// canvas painted from nothing at that size shows, pixel for pixel.
TEST(SdlWindowResize, TheFirstFrameAtANewSizeIsWhatAFreshPaintThereShows) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::map<std::string, Image, std::less<>> images;
  Image quarters;
  quarters.width = 16;
  quarters.height = 12;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x)
      quarters.pixels.push_back(PackRgba(x < 8 ? 230 : 40, y < 6 ? 200 : 60, 30 + 13 * x,
                                         x == 0 || y == 0 ? 128 : 255));
  images["Q"] = quarters;
  WindowOptions options;
  options.allowHeadlessDriver = true;
  options.placeFromSettings = false;
  options.media.pictures = [&images](std::string_view name) -> const Image* {
    auto it = images.find(name);
    return it == images.end() ? nullptr : &it->second;
  };
  std::string error;
  auto window = SdlWindow::Open(options, &error);
  ASSERT_NE(window, nullptr) << error;
  Runtime rt;
  rt.camera.background = Color(0.1f, 0.2f, 0.3f, 1);
  for (int i = 0; i < 4; ++i) {
    Object* o = rt.CreateObject("sprite");
    o->localPosition = {-1.5f + static_cast<float>(i), 2.0f - 1.3f * static_cast<float>(i), 0};
    o->localRotation = i == 3 ? 90.0f : 0.0f;
    auto* s = o->AddComponent<SpriteRenderer>();
    s->picture = "Q";
    s->size = {1.7f + 0.4f * static_cast<float>(i), 1.1f};
    s->color = i == 1 ? Color(0.5f, 1, 0.8f, 0.7f) : Color(1, 1, 1, 1);
  }
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(window->RunFrame(rt));
  // The dummy driver's only window, grown as full screen grows it.
  SDL_Window* w = nullptr;
  for (Uint32 id = 1; id < 1000 && !w; ++id) w = SDL_GetWindowFromID(id);
  ASSERT_NE(w, nullptr);
  SDL_SetWindowSize(w, 1215, 2160);
  ASSERT_TRUE(window->RunFrame(rt));
  SDL_Surface* shown = SDL_GetWindowSurface(w);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->w, 1215);
  ASSERT_EQ(shown->h, 2160);

  OffscreenRender fresh(1215, 2160, options.media.pictures, options.media.fonts);
  DrawList list;
  rt.CollectDraws(list);
  fresh.Paint(list, rt.camera);
  const SDL_Surface* want = fresh.surface();
  int off = 0;
  for (int y = 0; y < 2160; ++y)
    for (int x = 0; x < 1215; ++x) {
      const uint32_t a = reinterpret_cast<const uint32_t*>(
                             static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch)[x],
                     b = reinterpret_cast<const uint32_t*>(
                             static_cast<const uint8_t*>(want->pixels) + y * want->pitch)[x];
      off += (a & 0xFFFFFF) != (b & 0xFFFFFF) ? 1 : 0;
    }
  EXPECT_EQ(off, 0);
}

TEST(SameDraws, ComparesEveryDrawnField) {
  DrawList a, b;
  DrawItem item;
  item.picture = "Star";
  a.Add(item);
  b.Add(item);
  EXPECT_TRUE(SameDraws(a, b));
  DrawList c;
  item.color.a = 0.5f;
  c.Add(item);
  EXPECT_FALSE(SameDraws(a, c));
  DrawList d;
  EXPECT_FALSE(SameDraws(a, d));
}

}  // namespace
}  // namespace gf::sdl
