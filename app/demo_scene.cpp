/*
 * Builds a small demonstration screen out of runtime objects and runs it with a director
 * component. BuildDemoScene places the objects and gives some of them names that the director
 * later looks up: "Spinner", "Hint" and "Sparks". Those names are the only link between the two
 * halves, so a rename has to be made in both. The director turns the spinner from a routine and
 * answers taps in Update, counting both for the state dump.
 */
#include "app/demo_scene.h"

#include <nlohmann/json.hpp>

#include "platform/collider.h"
#include "platform/object.h"
#include "platform/particle_emitter.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/tween.h"

namespace gf {
namespace {

// `at` is relative to the parent when one is given, as the gems use it.
Object* Sprite(Runtime& rt, std::string name, std::string picture, Vec3 at, Vec2 size,
               Object* parent = nullptr) {
  Object* o = rt.CreateObject(std::move(name), parent);
  o->localPosition = at;
  auto* s = o->AddComponent<SpriteRenderer>();
  s->picture = std::move(picture);
  s->size = size;
  return o;
}

// Returns the object rather than the renderer, so a caller that wants a colour fetches the
// TextRenderer from it.
Object* Text(Runtime& rt, std::string name, std::string text, Vec3 at, float lineHeight,
             bool bold = false) {
  Object* o = rt.CreateObject(std::move(name));
  o->localPosition = at;
  auto* t = o->AddComponent<TextRenderer>();
  t->text = std::move(text);
  t->lineHeight = lineHeight;
  t->bold = bold;
  return o;
}

}  // namespace

void BuildDemoScene(Runtime& rt) {
  rt.camera.orthographicSize = 5;
  rt.camera.position = {0, 0, -10};
  rt.camera.background = Color(0.05f, 0.07f, 0.15f, 1);
  // Taken after the camera's size is set. The view is 2 * 5 = 10 units high, which is the height
  // the backdrop gets below.
  const float width = 2 * rt.camera.halfWidth();

  Sprite(rt, "Backdrop", "SkyDay", {0, 0, 10}, {width, 10});
  Text(rt, "Title", "Gemfall", {0, 3.5f, 0}, 0.9f, true);
  Text(rt, "Subtitle", "a small demonstration screen", {0, 2.8f, 0}, 0.32f)
      ->GetComponent<TextRenderer>()
      ->color = Color(0.85f, 0.9f, 1, 1);

  Object* gems = rt.CreateObject("Gems");
  gems->localPosition = {0, 0.6f, 0};
  for (int i = 0; i < 6; ++i) {
    // Two rows of three around the parent. Gem 4 gets x = (4 % 3 - 1) * 1.3 = 0 and y = -0.7,
    // which the parent's 0.6 lifts to -0.1 on the screen.
    const float x = static_cast<float>(i % 3 - 1) * 1.3f, y = i < 3 ? 0.7f : -0.7f;
    Object* gem = Sprite(rt, "Gem" + std::to_string(i), "orbs_" + std::to_string(i), {x, y, 0},
                         {1.1f, 1.1f}, gems);
    // Half the sprite's 1.1, so the circle fills the picture. Without a collider the ray cast in
    // Update would not find the gem.
    gem->AddComponent<CircleCollider>()->radius = 0.55f;
    // A slow breathing pulse, each gem a little behind the one before.
    Tween::Of(gem)
        ->ScaleTo(Vec2{1.08f, 1.08f}, 0.9f, Ease::QuadInOut)
        .SetDelay(0.15f * static_cast<float>(i))
        .SetLoop(LoopType::PingPong);
  }

  Sprite(rt, "Spinner", "Gear", {0, -2.3f, 0}, {1.2f, 1.2f});
  Object* hint = Text(rt, "Hint", "Tap a gem", {0, -3.7f, 0}, 0.42f);
  Tween::Of(hint)->AlphaTo(0.35f, 0.8f, Ease::QuadInOut).SetLoop(LoopType::PingPong);

  // Update moves this emitter to the tapped point and plays it; z = -1 puts it nearer the camera
  // than the gems.
  Object* sparks = rt.CreateObject("Sparks");
  sparks->localPosition = {0, 0, -1};
  auto* emitter = sparks->AddComponent<ParticleEmitter>();
  emitter->picture = "ParticleSpark";
  emitter->burstCount = 16;
  emitter->startSize = 0.35f;
  emitter->startLifetime = 0.6f;
  emitter->startColor = Color(1, 0.9f, 0.5f, 1);

  // Made last, when the objects it looks up by name already exist.
  rt.CreateObject("GameDirector")->AddComponent<DemoDirector>();
}

void DemoDirector::DeclareMessages(MessageTable<DemoDirector>& t) {
  // Start asks for the routine by this text, so the two strings have to match.
  t.Routine("SpinRoutine", &DemoDirector::SpinRoutine);
}

void DemoDirector::Start() {
  StartRoutine("SpinRoutine");
}

Routine DemoDirector::SpinRoutine() {
  // Looked up every frame: the routine outlives no object it holds on to.
  while (Object* spinner = runtime().Find("Spinner")) {
    // A fixed step a frame, not scaled by time, so `spins` times 4 is the whole turn made. The
    // routine ends by itself once no object is called "Spinner".
    spinner->localRotation -= 4;
    ++spins;
    co_await NextFrame();
  }
}

void DemoDirector::Update() {
  Runtime& rt = runtime();
  if (rt.input.backKey) Dev().Quit();
  if (!rt.input.mouseDown) return;
  // Only the gems were given colliders, so a tap elsewhere hits nothing and is not counted.
  const RaycastHit hit = Physics::Raycast(rt, rt.input.mousePosition);
  if (!hit) return;
  ++taps;
  lastTapped = hit.object->name();
  Tween::Of(hit.object)
      ->ScaleTo(Vec2{1.35f, 1.35f}, 0.12f, Ease::QuadOut)
      .SetLoop(LoopType::PingPong, 2);
  // The tap has been counted by now; if the emitter is gone, only the sparks are left out.
  if (Object* sparks = rt.Find("Sparks")) {
    sparks->SetPosition({hit.point.x, hit.point.y, -1});
    if (auto* e = sparks->GetComponent<ParticleEmitter>()) e->Play();
  }
  // The third tap, on the gem with index 2, shows "Gem2 tapped (3)".
  if (Object* hint = rt.Find("Hint"))
    hint->GetComponent<TextRenderer>()->text =
        lastTapped + " tapped (" + std::to_string(taps) + ")";
  Audio().Play("AudioTouch", false, 1);
}

void DemoDirector::DumpState(nlohmann::json& out) const {
  out["taps"] = taps;
  out["lastTapped"] = lastTapped;
  out["spins"] = spins;
}

}  // namespace gf
