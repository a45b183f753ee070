#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/media_sources.h"
#include "platform/sdl/scene_painter.h"

struct SDL_Surface;

namespace gf {
class Runtime;
}

namespace gf::sdl {

// A fixed-size picture of the screen drawn by SDL's software renderer into
// memory: the headless `shot`, golden-image tests and the art contact sheet.
// Needs no window and no video driver.
class OffscreenRender {
 public:
  OffscreenRender(int width, int height, PictureSource pictures, FontSource fonts);
  ~OffscreenRender();
  OffscreenRender(const OffscreenRender&) = delete;
  OffscreenRender& operator=(const OffscreenRender&) = delete;

  bool ok() const { return painter_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws what the runtime's objects draw, through its camera stretched to
  // this render's size.
  void Paint(const Runtime& rt);
  void Paint(DrawList& list, Camera camera);
  // Paints only what changed since the last PaintChanges (ScenePainter).
  const std::vector<PixelRect>& PaintChanges(DrawList& list, Camera camera);

  const ScenePainter* painter() const { return painter_.get(); }
  // ARGB8888, rows from the top.
  const SDL_Surface* surface() const { return surface_; }

  // The last painted picture, rows from the top.
  Image ToImage() const;
  bool SavePng(const std::string& path, std::string* error) const;

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  struct RendererCloser {
    void operator()(SDL_Renderer* r) const;
  };
  std::unique_ptr<SDL_Renderer, RendererCloser> renderer_;
  std::unique_ptr<ScenePainter> painter_;
};

// Writes an RGBA picture as PNG.
bool SavePng(const Image& image, const std::string& path, std::string* error);
// Reads a PNG into an RGBA picture; empty on failure.
Image LoadPng(const std::string& path, std::string* error);

}  // namespace gf::sdl
