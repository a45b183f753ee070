/*
 * Finds the buttons from the live scene each time they are needed and keeps only a reference to
 * the focused one. Update drops a focus that no longer passes IsButton, then moves it or takes a
 * press, and last redraws the ring. It sends no click itself: the pressed button goes back to the
 * caller.
 */
#include "play/key_focus.h"

#include <algorithm>
#include <cmath>

#include "platform/collider.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

// Rows of buttons are told apart by more than this in world y.
constexpr float kRowTolerance = 0.3f;
const Color kRingColor{1.0f, 0.85f, 0.2f, 0.95f};

bool AnswersClick(const Object& obj) {
  const MsgId id = Intern("OnClicked");
  for (const auto& c : obj.components()) {
    // A panel's background swallows clicks; it is no button.
    if (std::string_view(c->TypeName()) == "ClickSink") continue;
    if (const auto* e = c->Handlers().Find(id); e && e->call) return true;
  }
  return false;
}

bool IsButton(Runtime& rt, Object& obj, const KeyFocus::Filter& accept) {
  // The cheap tests come first and the ray cast last, since Buttons asks this of every object it
  // visits.
  if (!obj.ActiveInHierarchy() || !obj.GetComponent<Collider>() || !AnswersClick(obj)) return false;
  if (accept && !accept(obj)) return false;
  const Vec3 at = obj.position();
  const Camera& cam = rt.camera;
  if (std::fabs(at.x - cam.position.x) > cam.halfWidth() ||
      std::fabs(at.y - cam.position.y) > cam.orthographicSize)
    return false;
  // Only what a click at its centre would reach: not a button under a panel.
  const RaycastHit hit = Physics::Raycast(rt, cam.WorldToScreenPoint(at));
  // A hit on anything else, even a child of this object, means it is not a button.
  return hit.object == &obj;
}

}  // namespace

std::vector<Object*> KeyFocus::Buttons(Runtime& rt, const Filter& accept) {
  std::vector<Object*> out;
  rt.ForEachObject([&](Object& obj) {
    if (IsButton(rt, obj, accept)) out.push_back(&obj);
  });
  std::stable_sort(out.begin(), out.end(), [](const Object* a, const Object* b) {
    const Vec3 pa = a->position(), pb = b->position();
    if (std::fabs(pa.y - pb.y) > kRowTolerance) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  return out;
}

void KeyFocus::Clear() {
  focus_ = {};
  if (Object* ring = ring_.Get()) ring->SetActive(false);
}

Object* KeyFocus::Update(Runtime& rt, const Filter& accept) {
  const Input& in = rt.input;
  const bool press = in.keyEnter || in.keySpace || (startPresses && in.padStart);
  const bool forward = in.keyTab || in.keyDown || in.keyRight;
  // Forward wins when keys for both ways are down in one frame.
  const bool back = !forward && (in.keyUp || in.keyLeft);
  // A button that slid away or went under a panel loses the ring.
  if (Object* f = focus_.Get(); f && !IsButton(rt, *f, accept)) Clear();
  if (!forward && !back && !press) {
    Show(rt);
    return nullptr;
  }
  Object* pressed = nullptr;
  // A move beats a press made in the same frame. A press with nothing focused also lands here, so
  // it places the ring and returns null.
  if (forward || back || !focus_.Get()) {
    const std::vector<Object*> buttons = Buttons(rt, accept);
    if (buttons.empty()) {
      Clear();
    } else {
      // An empty focus is not found in the list and starts at the first button, even when going
      // back. Otherwise the ends wrap: with three buttons, forward from the third gives the first,
      // and back from the first gives the third.
      auto it = std::find(buttons.begin(), buttons.end(), focus_.Get());
      if (it == buttons.end())
        focus_ = buttons.front();
      else if (back)
        focus_ = it == buttons.begin() ? buttons.back() : *(it - 1);
      else
        focus_ = ++it == buttons.end() ? buttons.front() : *it;
    }
  } else {
    // This focus passed IsButton earlier in the same call, so a hidden or covered button is not
    // pressed.
    pressed = focus_.Get();
  }
  Show(rt);
  return pressed;
}

void KeyFocus::Show(Runtime& rt) {
  PlaceRing(rt, ring_, focus_.Get());
}

// The caller owns the reference, so each screen can keep a ring of its own. Without a target the
// ring is switched off and kept for reuse.
void KeyFocus::PlaceRing(Runtime& rt, ObjectRef& ringRef, const Object* f) {
  Object* ring = ringRef.Get();
  if (!f) {
    if (ring) ring->SetActive(false);
    return;
  }
  if (!ring) {
    ring = rt.CreateObject("KeyFocusRing");
    // The ring gets a sprite but no collider, so the ray cast in IsButton still reaches the button
    // beneath it.
    auto* s = ring->AddComponent<SpriteRenderer>();
    s->picture = "SelectCircle";
    s->color = kRingColor;
    ringRef = ring;
  }
  ring->SetActive(true);
  // Round buttons get a ring, wide ones an oval round their face.
  Vec2 size{1, 1};
  if (const auto* s = f->GetComponent<SpriteRenderer>()) {
    const Vec3 scale = f->lossyScale();
    // Mirrored buttons have a negative scale, hence the absolute values. A 2 by 1 face at scale 1
    // gets a ring of 2.3 by 1.3.
    size = {s->size.x * std::fabs(scale.x), s->size.y * std::fabs(scale.y)};
  }
  if (auto* s = ring->GetComponent<SpriteRenderer>()) s->size = {size.x * 1.15f, size.y * 1.3f};
  const Vec3 at = f->position();
  ring->SetPosition({at.x, at.y, at.z - 0.05f});
}

}  // namespace gf
