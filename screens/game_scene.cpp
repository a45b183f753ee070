#include "screens/game_scene.h"

#include <string>
#include <utility>

#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "play/game_director.h"
#include "play/game_manager.h"
#include "play/normal_btn_action.h"
#include "screens/game_scene_parts.h"
#include "screens/gauge_bar_action.h"
#include "screens/scene_build.h"
#include "screens/title_scene.h"

namespace gf {
namespace game_scene {
namespace {

using L = GameSceneLayout;

// Clips the director's sound players play, each on an object of its name.
constexpr const char* kSoundPlayers[] = {
    "AudioBGM0",   "AudioBGM1",  "AudioCrank", "AudioExtraPoint", "AudioBlast",     "AudioBuzz",
    "AudioFizzle", "AudioShock", "AudioFail",  "AudioSuccess",    "AudioFireworks", "AudioRebirth",
};

// Objects that only hold a picture for others to copy: the battery levels
// and result buttons of the level end, the sound button's three faces, and
// the touch rings.
constexpr const char* kHeldPictures[] = {
    "Battery0",  "Battery1",     "Battery2",     "Battery3",   "Battery4",
    "Battery5",  "BTNR_NEXT",    "BTNR_HEART",   "BTNS_SOUND", "BTNS_FX",
    "BTNS_MUTE", "SelectCircle", "HazardCircle",
};

}  // namespace

Object* MakeSprite(Runtime& rt, Object* parent, std::string name, std::string_view picture,
                   Vec3 pos, Vec2 size, Color color) {
  Object* o = scene_build::Make(rt, std::move(name), pos, parent);
  scene_build::Sprite(o, std::string(picture), size, color);
  return o;
}

Object* MakeText(Runtime& rt, Object* parent, std::string name, std::string_view text, Vec3 pos,
                 float lineHeight, TextAlign align, Color color, bool bold) {
  Object* o = scene_build::Make(rt, std::move(name), pos, parent);
  scene_build::Text(o, std::string(text), lineHeight, color, bold, align);
  return o;
}

void AddButtonAction(Object* button) {
  button->AddComponent<NormalBtnAction>();
}

Object* MakeRoundButton(Runtime& rt, Object* parent, std::string name, std::string_view picture,
                        Vec3 pos, float size) {
  Object* b = MakeSprite(rt, parent, std::move(name), picture, pos, {size, size});
  // A fingertip is wider than the drawn edge.
  b->AddComponent<CircleCollider>()->radius = size * 0.58f;
  AddButtonAction(b);
  return b;
}

Object* MakeWideButton(Runtime& rt, Object* parent, std::string name, std::string_view icon,
                       std::string_view label, Vec3 pos) {
  constexpr Vec2 kSize{3.4f, 1.0f};
  Object* b = MakeSprite(rt, parent, std::move(name), "ButtonWide", pos, kSize);
  b->AddComponent<BoxCollider>()->size = kSize;
  MakeSprite(rt, b, b->name() + "Icon", icon, {-1.2f, 0, -0.01f}, {0.78f, 0.78f});
  // The label has the room right of the icon.
  FitText(MakeText(rt, b, b->name() + "Label", label, {0.3f, 0, -0.01f}, 0.42f), {2.1f, 0});
  AddButtonAction(b);
  return b;
}

void BuildBackdrop(Runtime& rt) {
  // Tall and wide enough for any portrait screen the camera fit allows; the
  // director picks the picture and its tint for the level.
  MakeSprite(rt, nullptr, "background", "SkyNight", {3.5f, 4.5f, L::kBackgroundZ}, {9.6f, 17.3f});
}

void BuildBoard(Runtime& rt) {
  Object* board = rt.CreateObject("BoardFrame");
  board->localPosition = {0, 0, L::kBoardZ};
  const Vec2 mid = (L::kBoardMin + L::kBoardMax) * 0.5f;
  const Vec2 span = L::kBoardMax - L::kBoardMin;
  MakeSprite(rt, board, "BoardGlow", "Panel", {mid.x, mid.y, 0.2f}, {span.x + 0.5f, span.y + 0.55f},
             {0.55f, 0.85f, 1, 0.9f});
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 7; ++y)
      MakeSprite(rt, board, "BoardCell", "BoardCell", {float(x + 1), float(y + 1), 0}, {1, 1});

  // The touch plane the input reader turns into board touches. It lies in
  // front of the gems, whose own colliders only watch for contacts.
  Object* hit = rt.CreateObject("HitObject");
  hit->localPosition = {mid.x, mid.y, L::kTouchPlaneZ};
  hit->AddComponent<BoxCollider>()->size = span;
}

void BuildSoundPlayers(Runtime& rt) {
  // The touch sound outlives the screen, so an earlier screen's is reused.
  KeptAudioSource(rt, "AudioTouch");
  Object* players = rt.CreateObject("SoundPlayers");
  for (const char* name : kSoundPlayers) {
    Object* o = rt.CreateObject(name, players);
    o->AddComponent<AudioSource>()->clip = name;
  }
}

void BuildSpriteBank(Runtime& rt) {
  Object* bank = rt.CreateObject("PictureHolders");
  bank->SetActive(false);
  for (const char* name : kHeldPictures) MakeSprite(rt, bank, name, name, {}, {1, 1});
}

}  // namespace game_scene

void BuildGameScene(Runtime& rt) {
  using namespace game_scene;
  // What to play, before anything that shows the level or the mode is made.
  ApplyGameChoice(rt);
  rt.camera.position = GameSceneLayout::kCameraPos;
  rt.camera.orthographicSize = GameSceneLayout::kCameraSize;
  rt.camera.background = {0.01f, 0.02f, 0.06f, 1};

  // First, so that what looks for its director when made finds the object.
  Object* director = rt.CreateObject("GameDirector");

  BuildBackdrop(rt);
  BuildBoard(rt);

  // The director hangs the HUD group under the root object when it prepares
  // the level; both stand at the origin, so nothing moves.
  rt.CreateObject("RootObject");
  Object* ui = rt.CreateObject("UIGroup");
  BuildHud(rt, ui);
  BuildBottomBar(rt, ui);
  BuildComboTimer(rt, ui);

  BuildClouds(rt);
  BuildTutorLine(rt);
  BuildPanels(rt);
  BuildMarathonPopup(rt);
  BuildLoadingWindow(rt);
  BuildSoundPlayers(rt);
  BuildSpriteBank(rt);

  AttachGameDirector(director);
  // The director lengthens the combo time stage by stage from what the
  // layout gave the gauge.
  const Object* gauge = rt.Find(GameHud::kGaugeName);
  const auto* timer = gauge ? gauge->GetComponent<GaugeBarAction>() : nullptr;
  if (auto* gm = director->GetComponent<GameManager>(); gm && timer)
    gm->hud.comboTime = timer->restoreTime;
}

void RegisterGameScene(Runtime& rt) {
  rt.RegisterScreen(kGameScene, BuildGameScene);
  game_scene::RegisterTemplates(rt);
}

}  // namespace gf
