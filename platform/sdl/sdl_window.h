#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/media_sources.h"
#include "platform/sdl/event_input.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/window_fit.h"
#include "platform/settings.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace gf {
class Runtime;
}

namespace gf::sdl {

struct WindowOptions {
  // The logical screen: what the game draws at any window size.
  int width = 540;
  int height = 960;
  std::string title = "Gemfall";
  // Without a display SDL quietly picks its offscreen or dummy video driver;
  // a window there shows nothing, so it is refused unless asked for (tests).
  bool allowHeadlessDriver = false;
  // What the window shows and plays, by name (the app fills it from art).
  MediaSources media;
  // Asleep between frames to keep 30 a second; tests that run many frames
  // on the dummy driver go flat out.
  bool paced = true;
  // What draws the window (see RendererRequest); unset: $GEMFALL_RENDERER,
  // else auto.
  std::optional<RendererRequest> renderer;
  // Where the window opens: sized from the display's usable area, or the
  // place remembered in the settings, and full screen when they say so.
  // Off: the logical size, centred (the report's and the tests' windows).
  bool placeFromSettings = true;
  // The picture the window system shows for the window; none: its own.
  Image icon;
};

// The game's window: a portrait screen, letterboxed at any size, 30 frames
// a second with the process asleep between frames.
class SdlWindow {
 public:
  // nullptr with the reason in `error` when no window can be shown.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // One real frame, always in this order:
  //   1. input — clear last frame's edges, then every queued SDL event into
  //              rt.input (EventInput)
  //   2. Step  — rt.Step() runs the game's frame (see Runtime::Step)
  //   3. draw  — collect the draw list and paint what changed since the
  //              last frame into the canvas (ScenePainter::PaintChanges),
  //              then show the canvas; an unchanged list is not painted or
  //              shown again
  //   4. sleep — until the next frame is due (30 a second)
  // While the window is minimised the game's clock stands still (no Step)
  // and sound is paused. False once the window has been closed.
  bool RunFrame(Runtime& rt);
  bool closed() const { return closed_; }
  bool minimised() const { return minimised_; }
  bool fullscreen() const;
  int gamepads() const { return events_.gamepads(); }
  const std::string& videoDriver() const { return driver_; }
  // What draws the window and why it was chosen, e.g. "software: no
  // graphics device"; SDL's name for the renderer made ("software", "opengl").
  const RendererChoice& rendererChoice() const { return choice_; }
  bool gpu() const { return gpu_; }
  const std::string& rendererName() const { return rendererName_; }
  std::string RendererText() const;

  // What the window shows: the canvas read back, or drawn again into a
  // target of the logical size when the canvas is scaled for a larger window.
  bool SaveScreenshot(const Runtime& rt, const std::string& path, std::string* error);

  // Scripted input, pushed into the event queue in window coordinates so it
  // takes the same path as the player's: SDL maps it through the letterbox
  // and EventInput reads it on the next frame. Points are screen pixels,
  // origin at the bottom-left.
  void PushMouseButton(bool down, Vec2 screenPoint);
  void PushMouseMotion(Vec2 screenPoint);
  // A finger of the touch screen going down or up.
  void PushFinger(bool down, Vec2 screenPoint, int64_t finger = 1);
  void PushKey(bool back);
  void PushPlayKey(Key key);
  // A gamepad button's press and release, as SDL reports a pad's.
  void PushPadButton(PadButton button);

 private:
  SdlWindow(const WindowOptions& options);
  bool CreateRenderer(RendererRequest request, const RendererProbe& probe, std::string* error);
  bool EnsureCanvas();
  bool EnsureCanvasTexture();
  SDL_Surface* DirectSurface(int* offsetX, int* offsetY);
  // Paints the changes (when the list changed) and shows them; false when
  // nothing had to be shown.
  bool PaintAndShow(const Camera& camera, bool changed);
  void NoteFrameTime(int64_t startNs, bool painted);
  void HandleAction(EventInput::Action action);
  void TellApplicationState(Runtime& rt);
  void ToggleFullscreen();
  void ApplySettings(const Settings& settings);
  // Into full screen or back to the place the window had before it.
  void SetFullscreen(bool on);
  // The usable areas of the connected displays, the first one's first.
  std::vector<DeskRect> UsableAreas() const;
  // Once the window system has put its frame round the window: moves and
  // shrinks the window so that the frame too is on the screen.
  void FitFrame();
  // Keeps the window's place and size in the settings, for the next run.
  void RememberPlace();
  void ScreenToWindow(Vec2 screenPoint, int* x, int* y) const;

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* shotTarget_ = nullptr;
  // What is shown, kept between frames at the window's own pixel size and
  // painted by the painter in software (only what changed), then handed to
  // the renderer through a streaming texture, only the changed rectangles.
  // Right whatever the renderer keeps of its back buffer. With the software
  // renderer the rows go straight into the window's surface instead, at the
  // letterbox's place (DirectSurface), and the texture is not used.
  std::unique_ptr<OffscreenRender> canvas_;
  SDL_Texture* canvasTexture_ = nullptr;
  int canvasW_ = 0, canvasH_ = 0;
  bool canvasBlank_ = false;   // made and not painted yet
  bool textureStale_ = false;  // behind the canvas
  // SDL's software renderer draws into the window's surface, which it keeps:
  // there only the changed rectangles are copied and handed to the display.
  bool software_ = false;
  // A graphics card's renderer: it paints each changed frame whole from its
  // textures and scales it; the canvas is not used.
  bool gpu_ = false;
  RendererChoice choice_;
  std::string rendererName_;
  std::vector<PixelRect> shownRects_;
  std::vector<SDL_Rect> sdlRects_;
  std::unique_ptr<ScenePainter> painter_;
  EventInput events_;
  FramePacer pacer_;
  std::string driver_;
  bool videoStarted_ = false;
  bool closed_ = false;
  bool minimised_ = false;
  // Focus and minimise changes not yet told to the game.
  std::optional<bool> pendingFocus_;
  std::optional<bool> pendingPause_;
  bool stepped_ = true;  // rt.input was read by a Step since it was last cleared
  bool redraw_ = true;
  int framesSincePaint_ = 0;
  std::unique_ptr<SettingsListener> settingsListener_;
  int fitFrames_ = 0;  // frames left to wait for the frame to be known
  std::optional<WindowPlace> remembered_;
  bool opening_ = false;  // the settings are first applied to a window just made
  std::optional<WindowPlace> windowed_;  // the place before full screen
  // Full screen made by the game itself, the window moved and sized to the
  // display's bounds, where no window manager would grant SDL's.
  bool filledScreen_ = false;
  DrawList frame_;     // this frame's draws
  DrawList shown_;
  Camera shownCamera_;
  // GEMFALL_FRAME_TIMES=FILE: one line per frame run, for bench/report
  // (NoteFrameTime says what is in it).
  std::FILE* frameTimes_ = nullptr;
};

// Two frames that would paint the same pixels.
bool SameDraws(const DrawList& a, const DrawList& b);

}  // namespace gf::sdl
