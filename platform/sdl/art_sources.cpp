#include "art/picture.h"
#include "platform/sdl/scene_painter.h"

namespace gf::sdl {

PictureSource ArtPictures() {
  return [](std::string_view name) { return art::Picture(name); };
}

}  // namespace gf::sdl
