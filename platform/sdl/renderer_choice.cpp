#include "platform/sdl/renderer_choice.h"

#include "platform/sdl/sdl_api.h"
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>

namespace gf::sdl {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::optional<RendererRequest> ParseRendererRequest(std::string_view text) {
  const std::string t = Lower(text);
  if (t == "auto") return RendererRequest::Auto;
  if (t == "gpu") return RendererRequest::Gpu;
  if (t == "software") return RendererRequest::Software;
  return std::nullopt;
}

const char* RendererRequestName(RendererRequest request) {
  switch (request) {
    case RendererRequest::Gpu:
      return "gpu";
    case RendererRequest::Software:
      return "software";
    case RendererRequest::Auto:
      break;
  }
  return "auto";
}

namespace {
std::optional<RendererRequest> gProgramRequest;
}  // namespace

void SetProgramRendererRequest(RendererRequest request) {
  gProgramRequest = request;
}

std::optional<RendererRequest> ProgramRendererRequest() {
  return gProgramRequest;
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  // Mesa: "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer"
  // (swrast); Google's SwiftShader; Windows' "GDI Generic" and "Microsoft Basic
  // Render Driver"; macOS' "Apple Software Renderer".
  static constexpr std::array<std::string_view, 8> kNames = {
      "llvmpipe", "softpipe",  "swrast",      "software rasterizer", "swiftshader",
      "gdi generic", "microsoft basic render", "apple software renderer"};
  const std::string name = Lower(glRenderer);
  return std::any_of(kNames.begin(), kNames.end(),
                     [&](std::string_view n) { return name.find(n) != std::string::npos; });
}

bool NeedsGlProbe(RendererRequest request, const RendererProbe& probe) {
  return request == RendererRequest::Auto && !probe.headlessDriver && probe.gpuDevice;
}

RendererChoice ChooseRenderer(RendererRequest request, const RendererProbe& probe) {
  switch (request) {
    case RendererRequest::Gpu:
      return {true, "gpu asked for"};
    case RendererRequest::Software:
      return {false, "software asked for"};
    case RendererRequest::Auto:
      break;
  }
  if (probe.headlessDriver) return {false, "no display"};
  if (!probe.gpuDevice) return {false, "no graphics device"};
  if (probe.glRenderer.empty()) return {false, "no OpenGL context could be made"};
  if (IsSoftwareRasteriser(probe.glRenderer))
    return {false, "OpenGL is a software rasteriser (" + probe.glRenderer + ")"};
  return {true, "graphics card (" + probe.glRenderer + ")"};
}

// A render node (Mesa, and NVIDIA's driver with its DRM module) or NVIDIA's
// own device. A display-only node (/dev/dri/card* without a render node, as
// simpledrm makes) draws nothing itself: OpenGL there is software.
bool HasGpuDevice() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  for (const auto& e : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 6 && name.rfind("nvidia", 0) == 0 && std::isdigit(name[6])) return true;
  }
  return false;
}

// In a child: the driver may start a thread per core and map a compiler's
// worth of libraries, which then leave with the child. Nothing of SDL's video
// is started in this process yet, so the child starts its own.
std::string ProbeGlRenderer() {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (pid == 0) {
    close(fds[0]);
    std::string name;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
      SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
      using GetString = const unsigned char* (*)(unsigned);
      auto get = ctx ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
      constexpr unsigned kGlRenderer = 0x1F01;
      if (const unsigned char* s = get ? get(kGlRenderer) : nullptr)
        name = reinterpret_cast<const char*>(s);
    }
    ssize_t ignored = write(fds[1], name.data(), name.size());
    (void)ignored;
    // No clean-up: the process ends here and takes the context with it.
    _exit(0);
  }
  close(fds[1]);
  std::string name;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  char buf[256];
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    pollfd p{fds[0], POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    name.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return name;
}

}  // namespace gf::sdl
