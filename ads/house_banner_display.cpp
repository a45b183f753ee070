/*
 * Finds or makes the banner's display component in a runtime and, while it is shown, draws a
 * picture strip with a line of text over it. HouseBanner calls In and sets the flag; Render reads
 * it and measures from the camera each time, so the strip follows camera changes.
 */
#include "ads/house_banner_display.h"

#include "platform/draw_list.h"
#include "platform/runtime.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"

namespace gf {

HouseBannerDisplay* HouseBannerDisplay::In(Runtime& rt, bool create) {
  Object* obj = rt.Find(kObjectName);
  if (obj) {
    if (auto* d = obj->GetComponent<HouseBannerDisplay>()) return d;
  }
  // Taking a banner down passes false here, so hiding never creates a display.
  if (!create) return nullptr;
  if (!obj) obj = rt.CreateObject(kObjectName);
  rt.KeepOnLoad(obj);
  return obj->AddComponent<HouseBannerDisplay>();
}

void HouseBannerDisplay::Render(DrawList& out) const {
  if (!shown) return;
  const Camera& cam = runtime().camera;
  const float height = 2 * cam.orthographicSize * kHeightShare;
  const float width = 2 * cam.halfWidth();
  // Just behind the camera plane, so nothing of the screen covers it.
  const float z = cam.position.z + 1;
  // With orthographicSize 5 the height is 0.8 and the centre lies 4.6 below the camera, so the
  // strip's lower edge meets the view's.
  const Vec3 centre{cam.position.x, cam.position.y - cam.orthographicSize + height / 2, z};

  DrawItem plate;
  plate.kind = DrawItem::Kind::Sprite;
  plate.picture = kPicture;
  plate.position = centre;
  plate.size = {width, height};
  out.Add(plate);

  DrawItem text;
  text.kind = DrawItem::Kind::Text;
  text.text = Tr(kText);
  text.position = {centre.x, centre.y, z - 0.01f};
  const float line = height * 0.4f;
  text.size = {line, line};  // x over y is a stretch; none wanted
  text.color = Color{1, 1, 1, 1};
  text.bold = true;
  text.box = {width * 0.94f, 0};
  text.shrinkFloor = TextRenderer::kShrinkFloor;
  out.Add(text);
}

}  // namespace gf
