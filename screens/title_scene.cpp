/*
 * Builds the title screen's objects in one pass and registers that builder under a name. The
 * camera is set up first, and the half width read from it sizes what must span the screen. Sky,
 * buttons, panels and an optional notice follow, layered by z with the camera at -10, and the
 * director is made last. Taps are not handled here: buttons get a collider and an action
 * component, which work by object name, as when the tutorial button looks up "GameDirector". The
 * audio sources outlive the screen and are reused on the next load.
 */
#include "screens/title_scene.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "board/ut.h"
#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "play/normal_btn_action.h"
#include "screens/blink_action.h"
#include "screens/credit_action.h"
#include "screens/gear_action.h"
#include "screens/light_man_action.h"
#include "screens/little_light_action.h"
#include "screens/panel_backing.h"
#include "screens/root_action.h"
#include "screens/scene_build.h"
#include "screens/settings_panel.h"
#include "screens/title_input.h"
#include "screens/title_manager.h"
#include "screens/title_notice_action.h"
#include "screens/title_tutorial_btn.h"

namespace gf {
namespace {

// Half the visible height in world units: the view runs from y -5 to y 5.
constexpr float kViewHalfHeight = 5;
constexpr Color kNight{0.04f, 0.04f, 0.12f, 1};
constexpr Color kGlow{0.45f, 0.95f, 1, 1};
constexpr Color kLabel{0.78f, 0.88f, 1, 1};

using scene_build::Make;
using scene_build::Sprite;
using scene_build::Text;

// A wide button with its label: play levels, endless, how to play.
void WideButton(Runtime& rt, const char* name, const char* label, float y, Vec2 size,
                float lineHeight) {
  Object* btn = Make(rt, name, {0, y, 0});
  Sprite(btn, "ButtonWide", size);
  btn->AddComponent<BoxCollider>()->size = size;
  // The string_view makes this compare the text; two plain char pointers would compare addresses.
  // The tutorial button needs its own component because the shared one has no entry for it.
  if (std::string_view(name) == TutorialBtnAction::kButton)
    btn->AddComponent<TutorialBtnAction>();
  else
    btn->AddComponent<NormalBtnAction>();
  // The label is a child of the button, so it moves with it, and z -0.01 puts it just in front.
  // Its box leaves 0.225 free at either end: a button 3.4 wide gives the text 2.95.
  Text(Make(rt, std::string(name) + "Label", {0, 0.02f, -0.01f}, btn), label, lineHeight,
       UT::clWhite, true)
      ->box = {size.x - 0.45f, 0};
}

// A round button with its caption underneath.
void RoundButton(Runtime& rt, const char* name, const char* picture, const char* caption, float x,
                 float y) {
  constexpr float kSize = 0.95f;
  Object* btn = Make(rt, name, {x, y, 0});
  Sprite(btn, picture, {kSize, kSize});
  // The radius is half the picture's side, 0.475, so the touch area is the circle inside the
  // square sprite and its corners do not react.
  btn->AddComponent<CircleCollider>()->radius = kSize / 2;
  btn->AddComponent<NormalBtnAction>();
  // A caption may take the width between its neighbours' captions.
  Text(Make(rt, std::string(name) + "Caption", {0, -0.68f, -0.01f}, btn), caption, 0.22f, kLabel)
      ->box = {1.1f, 0};
}

// The 24 stars, spread over the sky above the city by a fixed sequence
// (the layout must not take numbers from the game's generator). The last
// one, the only one that keeps still, is the brightest.
void MakeStars(Runtime& rt, float halfWidth) {
  constexpr float kGolden = 0.618034f;
  for (int i = 0; i < TitleManager::kStars; ++i) {
    // Stepping by the golden ratio and keeping the fraction spreads the stars sideways without
    // visible columns: u is 0.37, 0.988, 0.606 for the first three. The result is the same on
    // every run.
    const float u = std::fmod(0.37f + kGolden * static_cast<float>(i), 1.0f);
    // Height rises evenly with the index, from y about -0.68 for star 0 to about 4.68 for star 23,
    // so no two stars share a height.
    const float v = (static_cast<float>(i) + 0.5f) / TitleManager::kStars;
    const float x = (u * 2 - 1) * (halfWidth - 0.25f);
    const float y = -0.8f + v * 5.6f;
    const bool bright = i == TitleManager::kStars - 1;
    // The others cycle through three sizes, 0.16, 0.26 and 0.36, by index.
    const float size = bright ? 0.55f : 0.16f + 0.1f * static_cast<float>(i % 3);
    Sprite(Make(rt, "Star" + std::to_string(i), {x, y, 30}), "Star", {size, size},
           Color(0.85f, 0.95f, 1, bright ? 1.0f : 0.8f));
  }
}

void MakeCredits(Runtime& rt) {
  // The panel slides in its holder's frame; the holder fits it between the
  // title and the round buttons. It is laid out where it hides, so it never
  // flashes up at start-up.
  Object* holder = Make(rt, "CreditHolder", {0, 0.33f, -5});
  // At this scale the 5.6 by 7.2 panel covers about 5.15 by 6.62 units. Centred on y 0.33 it ends
  // near -2.98, above the round buttons, whose tops are at -3.275. The scale also applies to the
  // panel's offset: -15 in the holder is -13.8 in the world.
  holder->localScale = {0.92f, 0.92f, 1};
  Object* panel = Make(rt, "CreditObject", {-15, 0, 0}, holder);
  Sprite(panel, "Panel", {5.6f, 7.2f});
  BackPanel(rt, panel, {5.6f, 7.2f}, true);
  panel->AddComponent<BoxCollider>()->size = {5.6f, 7.2f};
  panel->AddComponent<RootAction>();
  BuildCreditPages(rt, panel);
  panel->AddComponent<CreditAction>();
}

void MakeStoreNotice(Runtime& rt, float halfWidth) {
  const std::string& path = TitleManager::StoreNotice();
  // An empty path means there is nothing to tell, and then no object is made that could catch
  // taps.
  if (path.empty()) return;
  Object* notice = Make(rt, "StoreNotice", {0, 0, -8});
  Sprite(notice, "LoadingBack", {2 * halfWidth, 2 * kViewHalfHeight}, Color(1, 1, 1, 0.8f));
  // The collider matches the backing, which fills the view, so a tap beside the panel dismisses
  // the notice too.
  notice->AddComponent<BoxCollider>()->size = {2 * halfWidth, 2 * kViewHalfHeight};
  notice->AddComponent<TitleNoticeAction>();
  Sprite(Make(rt, "StoreNoticePanel", {0, 0, -0.01f}, notice), "Panel", {5.3f, 5.2f});
  Text(Make(rt, "StoreNoticeTitle", {0, 1.75f, -0.02f}, notice), Tr("Progress reset"), 0.46f,
       UT::clGold, true)
      ->box = {4.8f, 0};
  TextRenderer* text = Text(Make(rt, "StoreNoticeText", {0, 1.05f, -0.02f}, notice),
                            TitleManager::StoreNoticeText(path), 0.25f, UT::clWhite);
  // This text is built from a path whose length is not known here, so unlike the other labels in
  // this function it gets a box height and wraps.
  text->box = {4.8f, 2.7f};
  text->wrap = true;
  Text(Make(rt, "StoreNoticeFooter", {0, -1.85f, -0.02f}, notice), Tr("Tap to continue"), 0.28f,
       UT::clLgtBlue)
      ->box = {4.8f, 0};
}

}  // namespace

// Only a root marked keepOnLoad counts as a match, so an object of the same name that belongs to a
// single screen is not picked up. A kept root without an AudioSource is passed over as well, and a
// new one is then made.
AudioSource* KeptAudioSource(Runtime& rt, std::string_view name) {
  for (const auto& root : rt.roots())
    if (root->keepOnLoad && root->name() == name)
      if (auto* a = root->GetComponent<AudioSource>()) return a;
  Object* o = rt.CreateObject(std::string(name));
  auto* a = o->AddComponent<AudioSource>();
  a->clip = std::string(name);
  // Without this mark the search above would not find the object on the next call, and a second
  // source would be made.
  rt.KeepOnLoad(o);
  return a;
}

void BuildTitleScene(Runtime& rt) {
  rt.camera.orthographicSize = kViewHalfHeight;
  rt.camera.position = {0, 0, -10};
  rt.camera.background = kNight;
  // The width depends on the window's shape, so whatever has to reach or keep clear of the side
  // edges is placed from this value, not from a constant.
  const float halfWidth = rt.camera.halfWidth();

  Sprite(Make(rt, "background", {0, 0, 40}), "TitleSky", {2 * halfWidth, 2 * kViewHalfHeight});
  MakeStars(rt, halfWidth);

  Object* title = Make(rt, "TitleText", {0, 4.05f, 0});
  Text(title, "GEMFALL", 0.8f, UT::clGold, true)->box = {2 * halfWidth - 0.3f, 0};
  Text(Make(rt, "TitleSubtext", {0, 3.42f, 0}), Tr("an electric match-3"), 0.3f, kGlow)->box = {
      2 * halfWidth - 0.3f, 0};

  Object* glow = Make(rt, "EmblemGlow", {0, 1.85f, 1});
  Sprite(glow, "ParticleGlow", {3.6f, 3.6f}, Color(0.4f, 0.9f, 1, 0.9f));
  glow->AddComponent<BlinkAction>()->timeIn = 1.2f;
  Sprite(Make(rt, "TitleEmblem", {0, 1.85f, 0}), "TitleEmblem", {2.4f, 2.4f});

  Object* runner = Make(rt, "LightMan", {-1.95f, 0.95f, 0});
  Sprite(runner, "", {0.9f, 0.9f});
  runner->AddComponent<LightManAction>();
  Object* dancer = Make(rt, "LittleLight", {1.95f, 0.95f, 0});
  Sprite(dancer, "", {0.7f, 0.7f});
  dancer->AddComponent<LittleLightAction>();
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    // The centre is 0.15 inside the side edge and the gear is 1.3 wide, so about 0.5 of it is cut
    // off there, and about 0.4 at the top.
    Object* gear = Make(rt, "Gear" + std::to_string(i), {side * (halfWidth - 0.15f), 4.75f, 2});
    Sprite(gear, "Gear", {1.3f, 1.3f}, Color(0.6f, 0.8f, 0.95f, 0.85f));
    gear->AddComponent<GearAction>();
  }

  WideButton(rt, "BtnScenario", Tr("Play levels"), -0.35f, {3.4f, 0.99f}, 0.42f);
  WideButton(rt, "BtnInfinite", Tr("Marathon"), -1.55f, {3.4f, 0.99f}, 0.42f);
  WideButton(rt, "BtnTutorial", Tr("How to play"), -2.7f, {2.8f, 0.82f}, 0.34f);

  // Five buttons stand at x -2.24, -1.12, 0, 1.12 and 2.24. The step must stay above the caption
  // width of 1.1 in RoundButton, or neighbouring captions could touch. The notice line hangs 1.05
  // below the row, at y -4.8, just inside the lower edge.
  constexpr float kRowY = -3.75f;
  constexpr float kRowStep = 1.12f;
  RoundButton(rt, "UISoundBtn", "BTNS_SOUND", Tr("Sound"), -2 * kRowStep, kRowY);
  RoundButton(rt, "BtnSettings", "BtnSettings", Tr("Settings"), -kRowStep, kRowY);
  RoundButton(rt, "BtnCredit", "BtnInfo", Tr("Credits"), 0, kRowY);
  RoundButton(rt, "Quorel", "BtnStore", Tr("More games"), kRowStep, kRowY);
  RoundButton(rt, "BtnFBIO", "BtnSocial", Tr("Share"), 2 * kRowStep, kRowY);

  // What the sound button shows for each mode; never drawn themselves.
  Object* bank = Make(rt, "SpriteBank", {0, 0, 0});
  bank->SetActive(false);
  for (const char* name : {"BTNS_SOUND", "BTNS_FX", "BTNS_MUTE"})
    Sprite(Make(rt, name, {0, 0, 0}, bank), name, {1, 1});

  // Below the captions: a line that says what a button could not do.
  Text(Make(rt, TitleManager::kNoticeLine, {0, kRowY - 1.05f, -0.01f}), "", 0.24f, kLabel)->box = {
      2 * halfWidth - 0.4f, 0};

  MakeCredits(rt);
  BuildSettingsPanel(rt, {0, 0, -7}, 1);
  // At z -8 the notice is nearer the camera than the settings at -7 and the credits at -5, so it
  // lies over both.
  MakeStoreNotice(rt, halfWidth);

  // The returned pointers are not needed: these calls only make sure the three sources exist
  // before the director is created.
  KeptAudioSource(rt, "AudioPlay");
  KeptAudioSource(rt, "AudioTBGM0");
  KeptAudioSource(rt, "AudioTBGM1");

  // Last, so that the director finds every object of the screen when it is made.
  Object* director = Make(rt, "GameDirector", {0, 0, 0});
  director->AddComponent<TitleManager>();
  director->AddComponent<TitleInput>();
}

void RegisterTitleScene(Runtime& rt) {
  // Hands over the builder without running it, so no title object exists yet after this call.
  rt.RegisterScreen("TitleScene", BuildTitleScene);
}

}  // namespace gf
