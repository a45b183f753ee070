#include "screens/panel_backing.h"

#include <string>

#include "platform/collider.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "screens/game_scene_parts.h"

namespace gf {
namespace {

Object* Backing(Runtime& rt, Object* panel, const char* suffix, float z, Vec2 size, Color color) {
  Object* o = rt.CreateObject(panel->name() + suffix, panel);
  o->localPosition = {0, 0, z};
  auto* sprite = o->AddComponent<SpriteRenderer>();
  sprite->picture = "LoadingBack";
  sprite->size = size;
  sprite->color = color;
  return o;
}

}  // namespace

void BackPanel(Runtime& rt, Object* panel, Vec2 size, bool shadeView) {
  Backing(rt, panel, "Face", 0.02f, {size.x - 0.3f, size.y - 0.3f}, kPanelFace);
  if (!shadeView) return;
  Object* shade = Backing(rt, panel, "Shade", 0.04f, kPanelShadeSize, kPanelShade);
  shade->AddComponent<BoxCollider>()->size = kPanelShadeSize;
  shade->AddComponent<ClickSink>();
}

}  // namespace gf
