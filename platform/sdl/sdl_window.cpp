#include "platform/sdl/sdl_window.h"

#include "platform/sdl/sdl_api.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/x11_full_screen.h"
#include "platform/services.h"

namespace gf::sdl {
namespace {

bool SameItem(const DrawItem& a, const DrawItem& b) {
  return a.kind == b.kind && a.position == b.position && a.size == b.size &&
         a.rotation == b.rotation && a.color == b.color && a.align == b.align && a.bold == b.bold &&
         a.box.x == b.box.x && a.box.y == b.box.y && a.wrap == b.wrap &&
         a.picture == b.picture && a.text == b.text;
}

int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool SameCamera(const Camera& a, const Camera& b) {
  return a.orthographicSize == b.orthographicSize && a.position == b.position &&
         a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight &&
         a.background == b.background;
}

// Even an unchanged screen is shown again whole now and then, in case the
// window system lost what was shown without telling us.
constexpr int kRepaintFrames = 30;

// Room left for a window frame before the window system tells its size:
// a title bar and thin borders.
constexpr FrameSize kFrameGuess{32, 4, 4, 4};
// Frames to wait for that (two seconds).
constexpr int kFitFrames = 60;

void SetIcon(SDL_Window* window, const Image& icon) {
  if (icon.Empty()) return;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.pixels.data()), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  SDL_SetWindowIcon(window, s);
  SDL_FreeSurface(s);
}

}  // namespace

bool SameDraws(const DrawList& a, const DrawList& b) {
  if (a.items().size() != b.items().size()) return false;
  for (size_t i = 0; i < a.items().size(); ++i)
    if (!SameItem(a.items()[i], b.items()[i])) return false;
  return true;
}

SdlWindow::SdlWindow(const WindowOptions& options)
    : options_(options), events_(options.width, options.height) {}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string* error) {
  // SDL and its font library are opened here, not when the program starts.
  std::string missing;
  if (!OpenLibrary(SdlLibrary::kCore, &missing) || !OpenLibrary(SdlLibrary::kTtf, &missing)) {
    if (error) *error = "cannot open a window: " + missing;
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow(options));
  // A finger must not also arrive as the mouse; EventInput makes the first
  // finger the pointer itself.
  // The window names itself by the desktop entry's ID, so that docks and task
  // bars show the entry's name and icon for it (X11's WM_CLASS, Wayland's app
  // ID); a value set from outside wins.
  setenv("SDL_VIDEO_X11_WMCLASS", GEMFALL_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", GEMFALL_APP_ID, 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "Gemfall");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // With the software renderer SDL would otherwise show the window's surface
  // through an OpenGL texture (on a machine without a GPU, Mesa's llvmpipe
  // on every core), upload all of it at each present and draw it again.
  // Straight to the window system, only the changed rectangles are sent.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  RendererRequest request = RendererRequest::Auto;
  if (const auto chosen = options.renderer ? options.renderer : ProgramRendererRequest()) {
    request = *chosen;
  } else if (const char* env = std::getenv(kRendererEnv); env && *env) {
    if (const auto asked = ParseRendererRequest(env))
      request = *asked;
    else
      Log::Notice(std::string(kRendererEnv) + "=\"" + env +
                  "\" is not auto, gpu or software; choosing automatically");
  }
  RendererProbe probe;
  probe.gpuDevice = HasGpuDevice();
  // The probe starts a video driver of its own in a child, which must not
  // share this process's connection to the display.
  if (NeedsGlProbe(request, probe) && SDL_WasInit(SDL_INIT_VIDEO) == 0)
    probe.glRenderer = ProbeGlRenderer();
  HeldStderr startingVideo;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    startingVideo.Release();
    if (error) *error = std::string("cannot start video: ") + SDL_GetError();
    return nullptr;
  }
  w->videoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  w->driver_ = driver ? driver : "";
  probe.headlessDriver = w->driver_ == "offscreen" || w->driver_ == "dummy";
  const bool noWindow = !options.allowHeadlessDriver && probe.headlessDriver;
  // Where no display could be reached, the Wayland library's complaint about
  // XDG_RUNTIME_DIR comes before the line below, which says what to do; the
  // rest (an X server refusing us, say) tells why and is kept.
  startingVideo.Release(noWindow ? "XDG_RUNTIME_DIR" : nullptr);
  w->events_.StartGamepads();
  if (noWindow) {
    if (error)
      *error = "no display to open a window on (SDL chose its \"" + w->driver_ +
               "\" video driver); set DISPLAY or run under xvfb-run, or use --headless";
    return nullptr;
  }
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int width = options.width, height = options.height;
  if (options.placeFromSettings) {
    const WindowPlace p = FitWindow(w->UsableAreas(), CurrentSettings().window, kFrameGuess,
                                    options.width, options.height);
    x = p.x, y = p.y, width = p.width, height = p.height;
    // Once the window system says how large its frame really is, a fresh
    // window is fitted again if its frame is off the screen, and a
    // remembered one put back where its inside was (some window systems
    // take a new window's position for their frame's).
    w->fitFrames_ = kFitFrames;
    // Fitted again from the place as it was stored, not as fitted to the
    // guessed frame: a window as tall as the screen lost the guess's
    // surplus at every start.
    w->remembered_ = CurrentSettings().window;
  }
  w->window_ = SDL_CreateWindow(options.title.c_str(), x, y, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, options.width / 4, options.height / 4);
  SetIcon(w->window_, options.icon);
  if (options.placeFromSettings) {
    w->opening_ = true;
    w->ApplySettings(CurrentSettings());
    w->opening_ = false;
    SdlWindow* self = w.get();
    w->settingsListener_ =
        std::make_unique<SettingsListener>([self](const Settings& s) { self->ApplySettings(s); });
  }
  if (!w->CreateRenderer(request, probe, error)) return nullptr;
  if (const char* path = std::getenv("GEMFALL_FRAME_TIMES"); path && *path)
    w->frameTimes_ = std::fopen(path, "w");
  return w;
}

namespace {

int SoftwareRenderDriver() {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0)
      return i;
  }
  return -1;
}

}  // namespace

bool SdlWindow::CreateRenderer(RendererRequest request, const RendererProbe& probe,
                               std::string* error) {
  choice_ = ChooseRenderer(request, probe);
  // No vsync: frames are paced by sleeping, which some drivers ignore vsync
  // for anyway, and a blocking swap can spin a core.
  if (choice_.gpu) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
      choice_ = {false, choice_.why + ", but no accelerated renderer: " + SDL_GetError()};
    }
  }
  if (!renderer_) {
    const int index = SoftwareRenderDriver();
    renderer_ = SDL_CreateRenderer(window_, index, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer_) {
    if (error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  // The logical size letterboxes the portrait screen into any window shape
  // and maps high-DPI pixels and mouse coordinates for us.
  SDL_RenderSetLogicalSize(renderer_, options_.width, options_.height);
  painter_ =
      std::make_unique<ScenePainter>(renderer_, options_.media.pictures, options_.media.fonts);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  rendererName_ = info.name ? info.name : "?";
  software_ = rendererName_ == "software";
  // SDL_RENDER_DRIVER may still have made the accelerated request software.
  gpu_ = choice_.gpu && !software_;
  if (choice_.gpu && software_) choice_ = {false, choice_.why + ", but SDL made \"software\""};
  Log::Debug("window on \"" + driver_ + "\": " + RendererText());
  return true;
}

std::string SdlWindow::RendererText() const {
  return std::string(gpu_ ? "gpu" : "software") + " (SDL \"" + rendererName_ + "\"): " +
         choice_.why;
}

SdlWindow::~SdlWindow() {
  settingsListener_.reset();
  if (window_ && options_.placeFromSettings) RememberPlace();
  if (frameTimes_) std::fclose(frameTimes_);
  painter_.reset();
  canvas_.reset();
  if (canvasTexture_) SDL_DestroyTexture(canvasTexture_);
  if (shotTarget_) SDL_DestroyTexture(shotTarget_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  events_.StopGamepads();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::fullscreen() const {
  return filledScreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::ToggleFullscreen() {
  const bool on = !fullscreen();
  if (options_.placeFromSettings) {
    // Remembered, and shown on the settings panel; the change comes back
    // through ApplySettings.
    ChangeSettings([on](Settings& s) { s.fullscreen = on; });
    if (fullscreen() == on) return;
  }
  SetFullscreen(on);
}

void SdlWindow::ApplySettings(const Settings& s) {
  if (s.fullscreen == fullscreen()) return;
  SetFullscreen(s.fullscreen);
}

void SdlWindow::SetFullscreen(bool on) {
  if (on && !fullscreen() && !minimised_) {
    // The place to come back to is the one before full screen: for a
    // window that opens in full screen, the stored one, not where it stands
    // before it has been fitted to its real frame.
    const bool unfitted = opening_ && remembered_;
    if (unfitted) {
      windowed_ = remembered_;
    } else {
      WindowPlace p;
      SDL_GetWindowPosition(window_, &p.x, &p.y);
      SDL_GetWindowSize(window_, &p.width, &p.height);
      if (p.width > 0 && p.height > 0) windowed_ = p;
    }
    if (options_.placeFromSettings && !unfitted) RememberPlace();
    // Remembering the place told the settings' listeners, this window among
    // them, which may have made it full screen already.
    if (fullscreen()) return;
  }
  if (on && !fullscreen() && driver_ == "x11" && !X11GrantsFullScreen()) {
    // No window manager to grant it (a bare X server, as in a kiosk): SDL
    // would take the window for the display's size while it stays as it
    // was, and draw the screen off to the side of it, where nothing shows.
    // Moved and sized by hand instead, which X does at once without one.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(display, &r) == 0 && r.w > 0 && r.h > 0) {
      filledScreen_ = true;
      SDL_SetWindowPosition(window_, r.x, r.y);
      SDL_SetWindowSize(window_, r.w, r.h);
      Log::Debug("no window manager grants full screen: the window fills the display itself");
    }
    redraw_ = true;
    return;
  }
  if (!on && filledScreen_) {
    filledScreen_ = false;
    if (windowed_) {
      SDL_SetWindowSize(window_, windowed_->width, windowed_->height);
      SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
    }
    redraw_ = true;
    return;
  }
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!on && windowed_) {
    // The size put back by hand: SDL goes on giving the full screen's size
    // until the window system has resized the window, and without a window
    // manager nothing does, so the size remembered at the end would be the
    // screen's. Not the place: a window manager puts that back itself, and
    // would take it for its frame's, a title bar lower each time.
    SDL_SetWindowSize(window_, windowed_->width, windowed_->height);
    // A window that opened in full screen comes back where the window
    // manager first put it, which may be its frame where its inside was
    // asked: once the frame is round it again, the inside is put back.
    if (options_.placeFromSettings) {
      remembered_ = windowed_;
      fitFrames_ = kFitFrames;
    }
  }
  redraw_ = true;
}

std::vector<DeskRect> SdlWindow::UsableAreas() const {
  std::vector<DeskRect> out;
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
    if (r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

void SdlWindow::FitFrame() {
  if (fitFrames_ <= 0) return;
  --fitFrames_;
  if (fullscreen()) return;
  FrameSize f;
  if (SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) != 0) return;
  if (f.top + f.left + f.bottom + f.right == 0) return;  // not known yet
  fitFrames_ = 0;
  WindowPlace now;
  SDL_GetWindowPosition(window_, &now.x, &now.y);
  SDL_GetWindowSize(window_, &now.width, &now.height);
  const std::vector<DeskRect> areas = UsableAreas();
  if (areas.empty()) return;
  const WindowPlace p = FitWindow(areas, remembered_, f, options_.width, options_.height);
  if (remembered_) {
    if (p == now) return;
  } else {
    const DeskRect& a = areas.front();
    if (now.x - f.left >= a.x && now.y - f.top >= a.y &&
        now.x + now.width + f.right <= a.x + a.w && now.y + now.height + f.bottom <= a.y + a.h)
      return;
  }
  SDL_SetWindowSize(window_, p.width, p.height);
  SDL_SetWindowPosition(window_, p.x, p.y);
  redraw_ = true;
}

void SdlWindow::RememberPlace() {
  if (fullscreen() || minimised_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) return;
  WindowPlace p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.width, &p.height);
  if (p.width <= 0 || p.height <= 0) return;
  ChangeSettings([&p](Settings& s) { s.window = p; });
}

// The game hears of the window losing focus or being minimised as a phone
// game hears of being sent to the background, by name, on every object.
void SdlWindow::TellApplicationState(Runtime& rt) {
  auto tell = [&rt](const char* message, bool value) {
    for (size_t i = 0; i < rt.roots().size(); ++i) rt.roots()[i]->BroadcastMessage(message, value);
  };
  if (pendingFocus_) tell("OnApplicationFocus", *pendingFocus_);
  if (pendingPause_) tell("OnApplicationPause", *pendingPause_);
  pendingFocus_.reset();
  pendingPause_.reset();
}

void SdlWindow::HandleAction(EventInput::Action action) {
  switch (action) {
    case EventInput::Action::Quit:
      closed_ = true;
      break;
    case EventInput::Action::ToggleFullscreen:
      ToggleFullscreen();
      break;
    case EventInput::Action::Minimised:
      if (!minimised_) Audio().SetPaused(true);
      minimised_ = true;
      pendingPause_ = true;
      break;
    case EventInput::Action::Restored:
      if (minimised_) Audio().SetPaused(false);
      minimised_ = false;
      redraw_ = true;
      pendingPause_ = false;
      break;
    case EventInput::Action::FocusLost:
      pendingFocus_ = false;
      break;
    case EventInput::Action::FocusGained:
      pendingFocus_ = true;
      break;
    case EventInput::Action::Redraw:
      redraw_ = true;
      break;
    case EventInput::Action::RenderReset:
      // The textures are gone with the device; make them again on demand.
      painter_ =
          std::make_unique<ScenePainter>(renderer_, options_.media.pictures, options_.media.fonts);
      if (shotTarget_) SDL_DestroyTexture(shotTarget_);
      shotTarget_ = nullptr;
      // The canvas is ours and still holds the picture; only its texture went.
      if (canvasTexture_) SDL_DestroyTexture(canvasTexture_);
      canvasTexture_ = nullptr;
      redraw_ = true;
      break;
    case EventInput::Action::None:
      break;
  }
}

// The steady clock when the frame's work ended (ns), the work itself (input,
// Step, drawing and presenting, not the sleep after) in µs, whether it
// painted, and the size of what it draws into (the window's pixels). Each
// line is written out at once, so that a reader can tell which frames ran
// before it looked, and which frame first drew at a new size.
void SdlWindow::NoteFrameTime(int64_t startNs, bool painted) {
  const int64_t end = SteadyNs();
  int outW = 0, outH = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  std::fprintf(frameTimes_, "%lld %.1f %d %d %d\n", static_cast<long long>(end),
               static_cast<double>(end - startNs) / 1000.0, painted ? 1 : 0, outW, outH);
  std::fflush(frameTimes_);
}

bool SdlWindow::RunFrame(Runtime& rt) {
  if (closed_) return false;
  const int64_t start = frameTimes_ ? SteadyNs() : 0;
  // Edges that arrived while the clock stood still are kept for the frame
  // that finally reads them.
  if (stepped_) events_.BeginFrame(rt.input);
  stepped_ = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleAction(events_.Apply(e, rt.input));
  if (closed_) return false;
  TellApplicationState(rt);
  FitFrame();

  if (minimised_) {
    // Asleep until something happens to the window (or a short while).
    if (SDL_WaitEventTimeout(&e, 250)) HandleAction(events_.Apply(e, rt.input));
    return !closed_;
  }

  rt.camera.pixelWidth = options_.width;
  rt.camera.pixelHeight = options_.height;
  rt.Step();
  stepped_ = true;

  frame_.Clear();
  rt.CollectDraws(frame_);
  // Compared as painted, back to front.
  frame_.SortBackToFront();
  const bool changed = !SameCamera(rt.camera, shownCamera_) || !SameDraws(frame_, shown_);
  ++framesSincePaint_;
  bool paint = false;
  if (changed || redraw_ || framesSincePaint_ >= kRepaintFrames) {
    // An unchanged screen is not painted again: a menu left alone then
    // costs next to nothing. The two lists trade places rather than copy,
    // so that neither allocates once both have grown to the screen's size.
    if (changed) {
      std::swap(shown_, frame_);
      shownCamera_ = rt.camera;
    }
    paint = PaintAndShow(rt.camera, changed);
  }
  if (frameTimes_) NoteFrameTime(start, paint);
  if (options_.paced) SleepUntilNextFrame(pacer_);
  return !closed_;
}

// The canvas is made at the size the letterbox gives the screen in the
// window's pixels, so that it is copied to the window 1:1.
bool SdlWindow::EnsureCanvas() {
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0)
    return false;
  const float scale = std::min(static_cast<float>(outW) / static_cast<float>(options_.width),
                               static_cast<float>(outH) / static_cast<float>(options_.height));
  const int w =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(options_.width) * scale)));
  const int h =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(options_.height) * scale)));
  if (!canvas_ || w != canvasW_ || h != canvasH_) {
    if (canvasTexture_) SDL_DestroyTexture(canvasTexture_);
    canvasTexture_ = nullptr;
    canvas_ =
        std::make_unique<OffscreenRender>(w, h, options_.media.pictures, options_.media.fonts);
    if (!canvas_->ok()) {
      canvas_.reset();
      Log::Error("no canvas, painting every frame whole");
      return false;
    }
    canvasW_ = w;
    canvasH_ = h;
    canvasBlank_ = true;
  }
  return true;
}

bool SdlWindow::EnsureCanvasTexture() {
  if (canvasTexture_) return true;
  canvasTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, canvasW_, canvasH_);
  if (!canvasTexture_) {
    Log::Error(std::string("no canvas texture, painting every frame whole: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(canvasTexture_, SDL_BLENDMODE_NONE);
  textureStale_ = true;
  redraw_ = true;
  return true;
}

// With SDL's software renderer the window's surface is where the renderer
// would copy the canvas to anyway; when it has a layout the canvas's rows can
// be copied into as they are, they are, at the letterbox's place, and the
// texture between the two (an upload and a converting blit of every changed
// pixel, and of the whole window at each present when the window is larger
// than the logical screen) is skipped.
SDL_Surface* SdlWindow::DirectSurface(int* offsetX, int* offsetY) {
  if (!software_) return nullptr;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  if (canvasW_ > outW || canvasH_ > outH) return nullptr;
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || s->w != outW || s->h != outH || SDL_MUSTLOCK(s)) return nullptr;
  // The window system ignores the fourth byte of RGB888.
  const Uint32 f = s->format->format;
  if (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) return nullptr;
  *offsetX = (outW - canvasW_) / 2;
  *offsetY = (outH - canvasH_) / 2;
  return s;
}

bool SdlWindow::PaintAndShow(const Camera& camera, bool changed) {
  if (gpu_ || !EnsureCanvas()) {
    painter_->Paint(shown_, camera);
    SDL_RenderPresent(renderer_);
    redraw_ = false;
    framesSincePaint_ = 0;
    return true;
  }
  shownRects_.clear();
  // A canvas just made holds nothing yet, whether or not the list changed.
  const bool blank = canvasBlank_;
  if (changed || canvasBlank_) {
    if (canvasBlank_) textureStale_ = true;
    canvasBlank_ = false;
    shownRects_ = canvas_->PaintChanges(shown_, camera);
  }
  const SDL_Surface* pixels = canvas_->surface();
  const bool whole = redraw_ || blank || framesSincePaint_ >= kRepaintFrames;
  int ox = 0, oy = 0;
  if (SDL_Surface* out = DirectSurface(&ox, &oy)) {
    if (!whole && shownRects_.empty()) return false;
    if (whole) {
      // The bars round the letterbox black, then the whole canvas.
      SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
      shownRects_.clear();
      shownRects_.push_back({0, 0, canvasW_, canvasH_});
    }
    sdlRects_.clear();
    for (const PixelRect& p : shownRects_) {
      for (int y = p.y; y < p.y + p.h; ++y)
        std::memcpy(static_cast<uint8_t*>(out->pixels) +
                        static_cast<ptrdiff_t>(y + oy) * out->pitch + (p.x + ox) * 4,
                    static_cast<const uint8_t*>(pixels->pixels) +
                        static_cast<ptrdiff_t>(y) * pixels->pitch + p.x * 4,
                    static_cast<size_t>(p.w) * 4);
      sdlRects_.push_back(SDL_Rect{p.x + ox, p.y + oy, p.w, p.h});
    }
    if (whole) sdlRects_.assign(1, SDL_Rect{0, 0, out->w, out->h});
    // The texture, if one was made, no longer follows the canvas.
    textureStale_ = true;
    SDL_UpdateWindowSurfaceRects(window_, sdlRects_.data(), static_cast<int>(sdlRects_.size()));
    redraw_ = false;
    framesSincePaint_ = 0;
    return true;
  }
  if (!EnsureCanvasTexture()) {
    painter_->Paint(shown_, camera);
    SDL_RenderPresent(renderer_);
    redraw_ = false;
    framesSincePaint_ = 0;
    return true;
  }
  if (textureStale_) {
    SDL_UpdateTexture(canvasTexture_, nullptr, pixels->pixels, pixels->pitch);
    textureStale_ = false;
  } else {
    for (const PixelRect& p : shownRects_) {
      const SDL_Rect r{p.x, p.y, p.w, p.h};
      SDL_UpdateTexture(canvasTexture_, &r,
                        static_cast<const uint8_t*>(pixels->pixels) +
                            static_cast<ptrdiff_t>(p.y) * pixels->pitch + p.x * 4,
                        pixels->pitch);
    }
  }
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const bool partial = software_ && outW == canvasW_ && outH == canvasH_ &&
                       canvasW_ == options_.width && canvasH_ == options_.height;
  const bool all = redraw_ || framesSincePaint_ >= kRepaintFrames || !partial;
  if (!all && shownRects_.empty()) return false;
  if (all) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, canvasTexture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  } else {
    // The window's surface still holds the last frame: only the changed
    // rectangles are copied into it and sent to the display (under X, the
    // present would otherwise send the whole window every frame).
    sdlRects_.clear();
    for (const PixelRect& p : shownRects_) {
      sdlRects_.push_back(SDL_Rect{p.x, p.y, p.w, p.h});
      SDL_RenderCopy(renderer_, canvasTexture_, &sdlRects_.back(), &sdlRects_.back());
    }
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, sdlRects_.data(), static_cast<int>(sdlRects_.size()));
  }
  redraw_ = false;
  framesSincePaint_ = 0;
  return true;
}

bool SdlWindow::SaveScreenshot(const Runtime& rt, const std::string& path, std::string* error) {
  if (canvas_ && canvasW_ == options_.width && canvasH_ == options_.height)
    return canvas_->SavePng(path, error);
  if (!shotTarget_) {
    shotTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                    options_.width, options_.height);
    if (!shotTarget_) {
      if (error) *error = std::string("no screenshot target: ") + SDL_GetError();
      return false;
    }
  }
  if (SDL_SetRenderTarget(renderer_, shotTarget_) != 0) {
    if (error) *error = std::string("cannot draw the screenshot: ") + SDL_GetError();
    return false;
  }
  DrawList list;
  rt.CollectDraws(list);
  Camera camera = rt.camera;
  camera.pixelWidth = options_.width;
  camera.pixelHeight = options_.height;
  painter_->Paint(list, camera);
  Image image;
  image.width = options_.width;
  image.height = options_.height;
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                        image.pixels.data(), image.width * 4);
  SDL_SetRenderTarget(renderer_, nullptr);
  redraw_ = true;
  if (read != 0) {
    if (error) *error = std::string("cannot read the screenshot back: ") + SDL_GetError();
    return false;
  }
  return SavePng(image, path, error);
}

void SdlWindow::ScreenToWindow(Vec2 p, int* x, int* y) const {
  SDL_RenderLogicalToWindow(renderer_, p.x, static_cast<float>(options_.height) - p.y, x, y);
}

void SdlWindow::PushMouseButton(bool down, Vec2 screenPoint) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(window_);
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  ScreenToWindow(screenPoint, &e.button.x, &e.button.y);
  SDL_PushEvent(&e);
}

void SdlWindow::PushFinger(bool down, Vec2 screenPoint, int64_t finger) {
  SDL_Event e{};
  e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  // A touch screen reports fractions of the window; the renderer maps them
  // through the letterbox to fractions of the logical screen, as it does
  // for a real finger.
  int x = 0, y = 0, w = 1, h = 1;
  ScreenToWindow(screenPoint, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  e.tfinger.x = static_cast<float>(x) / static_cast<float>(w > 0 ? w : 1);
  e.tfinger.y = static_cast<float>(y) / static_cast<float>(h > 0 ? h : 1);
  e.tfinger.pressure = down ? 1.0f : 0.0f;
  e.tfinger.windowID = SDL_GetWindowID(window_);
  SDL_PushEvent(&e);
}

void SdlWindow::PushMouseMotion(Vec2 screenPoint) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window_);
  e.motion.which = 0;
  ScreenToWindow(screenPoint, &e.motion.x, &e.motion.y);
  SDL_PushEvent(&e);
}

namespace {

void PushKeyStroke(SDL_Window* window, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(window);
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

}  // namespace

void SdlWindow::PushKey(bool back) {
  PushKeyStroke(window_, back ? SDLK_ESCAPE : SDLK_F10);
}

void SdlWindow::PushPadButton(PadButton button) {
  static constexpr SDL_GameControllerButton kButtons[] = {
      SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
      SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_DPAD_UP,
      SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
      SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = static_cast<Uint8>(kButtons[static_cast<int>(button)]);
  e.cbutton.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_CONTROLLERBUTTONUP;
  e.cbutton.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

void SdlWindow::PushPlayKey(Key key) {
  // In the order of gf::Key.
  static constexpr SDL_Keycode kSyms[] = {SDLK_UP,     SDLK_DOWN,   SDLK_LEFT,     SDLK_RIGHT,
                                          SDLK_RETURN, SDLK_SPACE,  SDLK_TAB,      SDLK_PAGEUP,
                                          SDLK_PAGEDOWN, SDLK_HOME, SDLK_END};
  PushKeyStroke(window_, kSyms[static_cast<int>(key)]);
}

}  // namespace gf::sdl
