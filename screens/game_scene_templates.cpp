// The templates the game screen's director makes, and the small components
// of its layout.

#include <optional>
#include <string>
#include <string_view>

#include "art/picture.h"
#include "board/essence_action.h"
#include "effects/effect_templates.h"
#include "effects/particle_looks.h"
#include "platform/collider.h"
#include "platform/particle_emitter.h"
#include "platform/renderer.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "play/game_statics.h"
#include "play/gem_action.h"
#include "play/hud.h"
#include "screens/cloud_action.h"
#include "screens/finger_action.h"
#include "screens/game_scene_parts.h"
#include "screens/gauge_bar_action.h"
#include "screens/level_end_action.h"
#include "screens/level_ready_action.h"
#include "screens/msg_evt_action.h"

namespace gf {

void OneShotEffect::Start() {
  for (const auto& c : gameObject()->components())
    if (auto* e = dynamic_cast<ParticleEmitter*>(c.get())) e->Play();
}

void OneShotEffect::Update() {
  if (!ParticleEmitter::AnyAlive(gameObject())) runtime().Destroy(gameObject());
}

void TintFollower::LateUpdate() {
  const Object* parent = gameObject()->parent();
  const Renderer* source = parent ? parent->GetComponent<Renderer>() : nullptr;
  if (!source) return;
  for (const auto& c : gameObject()->components())
    if (Renderer* r = AsRenderer(c.get()))
      r->color = {source->color.r, source->color.g, source->color.b, source->color.a * alpha};
}

void FitAboveBoard::Start() {
  const Camera& cam = runtime().camera;
  Object* o = gameObject();
  const float room = cam.position.y + cam.orthographicSize - margin - o->position().y;
  if (contentTop <= 0 || room <= 0 || room >= contentTop) return;
  const float s = room / contentTop;
  o->localScale = {s, s, 1};
}

void CloudViewLink::DeclareMessages(MessageTable<CloudViewLink>& t) {
  t.On(kSetViewPos.name, &CloudViewLink::SetViewPos);
}

void CloudViewLink::SetViewPos(Vec3 pos) {
  if (auto* cloud = gameObject()->GetComponent<CloudAction>()) cloud->viewPos = pos;
}

void GaugeTimeLink::DeclareMessages(MessageTable<GaugeTimeLink>& t) {
  t.On(kSetRestoreTime.name, &GaugeTimeLink::SetRestoreTime);
}

void GaugeTimeLink::SetRestoreTime(float seconds) {
  if (auto* gauge = gameObject()->GetComponent<GaugeBarAction>()) gauge->restoreTime = seconds;
}

namespace game_scene {
namespace {

// The ready-made effects that play once where they are made and go.
constexpr const char* kOneShotLooks[] = {
    GameHud::kIceHitTemplate, "FireworksBlue", "FireworksRed",
    "FireworksGreen",         "MagicPoof",     "HeartPickUp",
};

constexpr float kGemTriggerRadius = 0.45f;

Object* MakeGem(Runtime& rt) {
  Object* gem = rt.CreateObject("Gem");
  auto* sprite = gem->AddComponent<SpriteRenderer>();
  sprite->picture = "orbs_0";
  // The hazard overlay, just in front of the gem.
  Object* status = rt.CreateObject(GemAction::kStatusName, gem);
  status->localPosition = {0, 0, -0.05f};
  status->AddComponent<SpriteRenderer>();
  // Contacts between gems only write a diagnostic line, and with the whole
  // pool parked on one spot watching them costs most of a frame; the trigger
  // is there for a debugging session to switch on.
  auto* trigger = gem->AddComponent<CircleCollider>();
  trigger->radius = kGemTriggerRadius;
  trigger->isTrigger = true;
  trigger->enabled = false;
  gem->AddComponent<GemAction>();
  return gem;
}

Object* MakeEssence(Runtime& rt) {
  Object* esnc = rt.CreateObject(EssenceAction::kObjectName);
  esnc->AddComponent<EssenceAction>();
  return esnc;
}

Object* MakeBlind(Runtime& rt) {
  Object* blind = rt.CreateObject(GameHud::kBlindTemplate);
  auto* sprite = blind->AddComponent<SpriteRenderer>();
  sprite->picture = "Blind";
  sprite->size = {1.25f, 1.25f};
  return blind;
}

// The gems' colour table comes from the very pictures the gems show.
std::optional<Color> SampleArt(std::string_view picture, int x, int y) {
  // The gems' own texel is known without making eleven pictures.
  if (x == art::kGemSampleTexel && y == art::kGemSampleTexel)
    if (const std::optional<uint32_t> p = art::GemSampledTexel(picture))
      return Color{art::RedOf(*p) / 255.0f, art::GreenOf(*p) / 255.0f, art::BlueOf(*p) / 255.0f,
                   art::AlphaOf(*p) / 255.0f};
  const art::Image* img = art::Picture(picture);
  if (!img || x < 0 || y < 0 || x >= img->width || y >= img->height) return std::nullopt;
  return img->TexelFromBottomLeft(x, y);
}

}  // namespace

void RegisterTemplates(Runtime& rt) {
  GemAction::SetPictureSampler(SampleArt);
  rt.RegisterTemplate("Gem", MakeGem);
  rt.RegisterTemplate("Essence", MakeEssence);
  RegisterEffectTemplates(rt);
  rt.RegisterTemplate("LevelReady", [](Runtime& r) {
    return MakeLevelReady(r, GameStatics::lvlNo, GameStatics::infiniteMode);
  });
  rt.RegisterTemplate("LevelEnd", MakeLevelEnd);
  rt.RegisterTemplate("MsgEvt", MakeMsgEvt);
  rt.RegisterTemplate(GameHud::kBlindTemplate, MakeBlind);
  RegisterFingerTemplate(rt);
  for (const char* look : kOneShotLooks) {
    rt.RegisterTemplate(look, [look](Runtime& r) {
      Object* fx = r.CreateObject(look);
      ApplyParticleLook(*fx->AddComponent<ParticleEmitter>(), look);
      fx->AddComponent<OneShotEffect>();
      return fx;
    });
  }
}

}  // namespace game_scene
}  // namespace gf
