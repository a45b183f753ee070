#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace gf {

class SpriteRenderer;

// Shows its pictures one after the other on the object's sprite, a fixed
// time each, round and round.
class SpriteDisplay : public ComponentT<SpriteDisplay> {
 public:
  std::vector<std::string> sprites;  // picture names, scene data
  int sprtMax = 0;
  float frameRate = 0.8f;  // seconds per picture
  int frameIndex = 0;
  float elapsedTime = 0;
  SpriteRenderer* mSpriter = nullptr;

  void Start() override;
  void Update() override;

  const char* TypeName() const override { return "SpriteDisplay"; }
};

}  // namespace gf
