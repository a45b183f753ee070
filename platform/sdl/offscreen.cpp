/*
 * Draws frames into a memory surface and moves pictures between memory and PNG files. Paint or
 * PaintChanges sends a draw list through the scene painter to a software renderer on the surface,
 * and ToImage copies the result out as RGBA, which SavePng writes. A failed setup leaves no
 * painter, and painting then does nothing. The free PNG functions need no render, but open the SDL
 * image library first.
 */
#include "platform/sdl/offscreen.h"

#include "platform/sdl/sdl_api.h"

#include <cstring>

#include "platform/log.h"
#include "platform/runtime.h"

namespace gf::sdl {

void OffscreenRender::RendererCloser::operator()(SDL_Renderer* r) const {
  SDL_DestroyRenderer(r);
}

// Either failure returns early with painter_ null, which is what ok() tests; the destructor still
// frees whatever was made.
OffscreenRender::OffscreenRender(int width, int height, PictureSource pictures, FontSource fonts)
    : width_(width), height_(height) {
  // The window's canvas layout, so that pictures are blended the same way
  // (and as fast) here as there.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    Log::Error(std::string("off-screen surface not made: ") + SDL_GetError());
    return;
  }
  renderer_.reset(SDL_CreateSoftwareRenderer(surface_));
  if (!renderer_) {
    Log::Error(std::string("software renderer not made: ") + SDL_GetError());
    return;
  }
  painter_ = std::make_unique<ScenePainter>(renderer_.get(), std::move(pictures), std::move(fonts),
                                            surface_);
}

OffscreenRender::~OffscreenRender() {
  // Textures first, then their renderer, then the surface it draws into.
  painter_.reset();
  renderer_.reset();
  SDL_FreeSurface(surface_);
}

void OffscreenRender::Paint(const Runtime& rt) {
  DrawList list;
  rt.CollectDraws(list);
  Paint(list, rt.camera);
}

void OffscreenRender::Paint(DrawList& list, Camera camera) {
  if (!ok()) return;
  // camera is a copy, so the caller's keeps its own size.
  camera.pixelWidth = width_;
  camera.pixelHeight = height_;
  painter_->Paint(list, camera);
  // Present flushes drawing the renderer may still hold, so the surface is complete when ToImage
  // reads it.
  SDL_RenderPresent(renderer_.get());
}

const std::vector<PixelRect>& OffscreenRender::PaintChanges(DrawList& list, Camera camera) {
  // Static, because the caller gets a reference that must outlive the call.
  static const std::vector<PixelRect> kNone;
  if (!ok()) return kNone;
  camera.pixelWidth = width_;
  camera.pixelHeight = height_;
  const std::vector<PixelRect>& rects = painter_->PaintChanges(list, camera);
  SDL_RenderPresent(renderer_.get());
  return rects;
}

Image OffscreenRender::ToImage() const {
  Image image;
  if (!surface_) return image;
  image.width = width_;
  image.height = height_;
  image.pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  SDL_LockSurface(surface_);
  // Source rows are pitch bytes apart, the image's are packed at width_ * 4; the call handles both
  // and reorders ARGB into RGBA.
  SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                    SDL_PIXELFORMAT_RGBA32, image.pixels.data(), width_ * 4);
  SDL_UnlockSurface(surface_);
  return image;
}

bool OffscreenRender::SavePng(const std::string& path, std::string* error) const {
  // Qualified, as the member's name hides the free function.
  return sdl::SavePng(ToImage(), path, error);
}

bool SavePng(const Image& image, const std::string& path, std::string* error) {
  if (image.Empty()) {
    if (error) *error = "nothing to save";
    return false;
  }
  if (std::string missing; !OpenLibrary(SdlLibrary::kImage, &missing)) {
    if (error) *error = "cannot write " + path + ": " + missing;
    return false;
  }
  // The surface borrows the pixels; IMG_SavePNG only reads them.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  const bool saved = IMG_SavePNG(s, path.c_str()) == 0;
  if (!saved && error) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
  // Frees only the surface itself; the pixels stay with image.
  SDL_FreeSurface(s);
  return saved;
}

Image LoadPng(const std::string& path, std::string* error) {
  Image image;
  if (std::string missing; !OpenLibrary(SdlLibrary::kImage, &missing)) {
    if (error) *error = "cannot read " + path + ": " + missing;
    return image;
  }
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    if (error) *error = std::string("cannot read ") + path + ": " + IMG_GetError();
    return image;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // The conversion makes a surface of its own, so the loaded one can go whether or not it
  // succeeded.
  SDL_FreeSurface(loaded);
  if (!rgba) {
    if (error) *error = SDL_GetError();
    return image;
  }
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  // Row by row, because pitch may be more than w * 4: at w = 10, row 2 starts at image pixel 20
  // but at byte 2 * pitch in the surface.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w)],
                static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace gf::sdl
