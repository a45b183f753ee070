/*
 * Gives a panel an opaque face and, on request, a dim over the view that catches taps.
 */
#include "screens/panel_backing.h"

#include "platform/collider.h"
#include "platform/object.h"
#include "screens/game_scene_parts.h"
#include "screens/scene_build.h"

namespace gf {

void BackPanel(Runtime& rt, Object* panel, Vec2 size, bool shadeView) {
  using scene_build::Make;
  using scene_build::Sprite;
  Sprite(Make(rt, panel->name() + "Face", {0, 0, 0.02f}, panel), "LoadingBack",
         {size.x - 0.3f, size.y - 0.3f}, kPanelFace);
  if (!shadeView) return;
  // Its z of 0.04 puts it behind the face at 0.02, so it dims the view but not the panel.
  Object* shade = Make(rt, panel->name() + "Shade", {0, 0, 0.04f}, panel);
  Sprite(shade, "LoadingBack", kPanelShadeSize, kPanelShade);
  shade->AddComponent<BoxCollider>()->size = kPanelShadeSize;
  shade->AddComponent<ClickSink>();
}

}  // namespace gf
