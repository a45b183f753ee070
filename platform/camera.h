#pragma once

#include "platform/math.h"

namespace gf {

// The orthographic main camera. orthographicSize is half the visible height
// in world units; the visible width follows from the screen's aspect ratio.
// Screen pixels have their origin at the bottom-left, y up.
struct Camera {
  float orthographicSize = 5;
  Vec3 position{0, 0, -10};
  int pixelWidth = 540;
  int pixelHeight = 960;
  Color background{0, 0, 0, 1};

  float aspect() const {
    return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1;
  }
  float halfWidth() const { return orthographicSize * aspect(); }
  float pixelsPerUnit() const {
    return orthographicSize > 0 ? static_cast<float>(pixelHeight) / (2 * orthographicSize) : 1;
  }
  // z of the result is the camera's z.
  Vec3 ScreenToWorldPoint(Vec2 px) const {
    const float ppu = pixelsPerUnit();
    return {position.x + (px.x - static_cast<float>(pixelWidth) * 0.5f) / ppu,
            position.y + (px.y - static_cast<float>(pixelHeight) * 0.5f) / ppu, position.z};
  }
  Vec2 WorldToScreenPoint(Vec3 w) const {
    const float ppu = pixelsPerUnit();
    return {(w.x - position.x) * ppu + static_cast<float>(pixelWidth) * 0.5f,
            (w.y - position.y) * ppu + static_cast<float>(pixelHeight) * 0.5f};
  }
};

}  // namespace gf
