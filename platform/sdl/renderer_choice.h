#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gf::sdl {

// What draws the window's pixels:
//   gpu       SDL's accelerated renderer: the graphics card blends and scales
//   software  the game's own painter, which repaints only what changed and
//             hands the window system those rectangles, without OpenGL
// "auto" asks for the card when there is a real one. An OpenGL that is only
// a software rasteriser (Mesa's llvmpipe and the like) is no card: it spends
// a thread per core and some 90 MB on drawing the whole window each frame,
// which the game's painter does in a few per cent of one core.
enum class RendererRequest { Auto, Gpu, Software };

std::optional<RendererRequest> ParseRendererRequest(std::string_view text);
const char* RendererRequestName(RendererRequest request);

// The environment variable that asks for a renderer when --renderer does not.
inline constexpr const char* kRendererEnv = "GEMFALL_RENDERER";

// The program's --renderer, for every window it opens; a window's own
// WindowOptions::renderer comes first, the environment variable after.
void SetProgramRendererRequest(RendererRequest request);
std::optional<RendererRequest> ProgramRendererRequest();

// What was found out about the machine before choosing.
struct RendererProbe {
  // SDL's video driver has no real display behind it (dummy, offscreen).
  bool headlessDriver = false;
  // A graphics device node exists (/dev/dri/renderD*, /dev/nvidia0...).
  bool gpuDevice = false;
  // OpenGL's GL_RENDERER string from a throwaway context; empty when none
  // could be made or the probe was not run.
  std::string glRenderer;
};

// True for the names software rasterisers give as GL_RENDERER: Mesa's
// llvmpipe, softpipe and swrast, SwiftShader, Windows' and macOS' fallbacks.
bool IsSoftwareRasteriser(std::string_view glRenderer);

struct RendererChoice {
  bool gpu = false;
  std::string why;  // one line, for --log, the credits and the report
};

// The choice for a request and what the probe found. A forced request is
// honoured (the window still falls back to software if the card's renderer
// cannot be made).
RendererChoice ChooseRenderer(RendererRequest request, const RendererProbe& probe);

// Whether the auto choice needs OpenGL's renderer string at all: not without
// a display or a graphics device, where the answer is already software.
bool NeedsGlProbe(RendererRequest request, const RendererProbe& probe);

// Looks at the machine: device nodes, and (only when asked) GL_RENDERER from
// a hidden window and a throwaway context made in a child process, so that
// neither the context, nor the driver's threads, nor its libraries stay in
// the game's own process. Call before SDL's video is started in this one.
bool HasGpuDevice();
std::string ProbeGlRenderer();

}  // namespace gf::sdl
