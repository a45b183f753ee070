#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "art/image.h"
#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/sdl/text_cache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace gf::sdl {

// Where pictures come from: art::Picture in the game, a fixed set in tests.
// The image must outlive the painter (art keeps every picture it made).
using PictureSource = std::function<const art::Image*(std::string_view name)>;
PictureSource ArtPictures();

// The one drawing routine of the game: turns a draw list seen through a
// camera into pixels on an SDL renderer. The window and the off-screen
// render both paint through it, so a screenshot shows what the player sees.
//
// Textures are made from pictures on first use and kept for the painter's
// life; they belong to the renderer the painter was made for.
class ScenePainter {
 public:
  explicit ScenePainter(SDL_Renderer* renderer, PictureSource pictures = ArtPictures(),
                        FontSource fonts = ArtFonts());
  ~ScenePainter();
  ScenePainter(const ScenePainter&) = delete;
  ScenePainter& operator=(const ScenePainter&) = delete;

  // Clears to the camera's background and draws the list back to front into
  // the renderer's current target, which is camera.pixelWidth by
  // camera.pixelHeight logical pixels. Sorts the list in place.
  void Paint(DrawList& list, const Camera& camera);

  int textureCount() const { return static_cast<int>(textures_.size()); }

 private:
  struct Picture {
    SDL_Texture* texture = nullptr;
    const art::Image* image = nullptr;
  };
  const Picture* Find(const std::string& name);
  void DrawPicture(const DrawItem& item, const Camera& camera);
  void DrawText(const DrawItem& item, const Camera& camera);

  SDL_Renderer* renderer_;
  PictureSource pictures_;
  std::unordered_map<std::string, Picture> textures_;
  std::unique_ptr<TextCache> text_;
};

}  // namespace gf::sdl
