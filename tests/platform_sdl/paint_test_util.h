/*
 * Supplies painter tests with single-colour images, a lookup from picture names to images, and
 * paths to the DejaVu fonts.
 */
#pragma once

#include <map>
#include <string>

#include "platform/image.h"
#include "platform/sdl/scene_painter.h"

namespace gf::sdl::test {

inline Image Solid(int w, int h, uint32_t rgba, float pivotX = 0.5f, float pivotY = 0.5f) {
  Image img;
  img.width = w;
  img.height = h;
  img.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), rgba);
  img.pivotX = pivotX;
  img.pivotY = pivotY;
  return img;
}

// Pictures the tests draw, independent of how the game's art looks today.
struct TestPictures {
  // std::less<> lets find() take a string_view without building a std::string.
  std::map<std::string, Image, std::less<>> images;
  // The returned function keeps this object's address, so the object must stay in place and
  // outlive its use; an unknown name gives null.
  PictureSource Source() {
    return [this](std::string_view name) -> const Image* {
      auto it = images.find(name);
      return it == images.end() ? nullptr : &it->second;
    };
  }
};

inline FontSource DejaVu() {
  return [](bool bold) {
    return std::string("/usr/share/fonts/truetype/dejavu/") +
           (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  };
}

constexpr uint32_t kRed = PackRgba(255, 0, 0, 255);
constexpr uint32_t kWhite = PackRgba(255, 255, 255, 255);
constexpr uint32_t kBlue = PackRgba(0, 0, 255, 255);

}  // namespace gf::sdl::test
