/*
 * Steps a sprite through a list of pictures by accumulated frame time; the count is taken once in
 * Start, so fill the list before then and do not shrink it later.
 */
#include "screens/sprite_display.h"

#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

namespace gf {

void SpriteDisplay::Start() {
  mSpriter = gameObject()->GetComponent<SpriteRenderer>();
  if (mSpriter && !sprites.empty()) {
    sprtMax = static_cast<int>(sprites.size());
    mSpriter->picture = sprites[static_cast<size_t>(frameIndex % sprtMax)];
  }
}

void SpriteDisplay::Update() {
  if (!mSpriter || sprtMax <= 0) return;
  elapsedTime += runtime().clock.deltaTime;
  if (elapsedTime <= frameRate) return;
  frameIndex = (frameIndex + 1) % sprtMax;
  mSpriter->picture = sprites[static_cast<size_t>(frameIndex)];
  // Time past frameRate is dropped, not carried over.
  elapsedTime = 0;
}

}  // namespace gf
