#include "screens/map_scene.h"

#include <string>
#include <utility>

#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "play/normal_btn_action.h"
#include "screens/gear_action.h"
#include "screens/level_btn_action.h"
#include "screens/light_man_action.h"
#include "screens/little_light_action.h"
#include "screens/map_camera.h"
#include "screens/map_input.h"
#include "screens/map_manager.h"
#include "screens/scene_build.h"
#include "screens/title_scene.h"

namespace gf {
namespace {

constexpr float kViewHalfHeight = 5;  // ten levels in view
constexpr float kBtnWidth = 3.7f;
constexpr float kBtnHeight = 0.9f;

// The chip's printing: dark ink on its light body.
constexpr Color kInk{0.08f, 0.11f, 0.24f, 1};
constexpr Color kSky{0.03f, 0.07f, 0.12f, 1};
constexpr Color kGlow{0.45f, 0.95f, 1, 1};
constexpr Color kWire{0.35f, 0.9f, 1, 0.55f};

using scene_build::Make;
using scene_build::Sprite;
using scene_build::Text;

// One chip of the column. The level button moves itself to y = -level when
// made; the layout only chooses x. Its children in the order the button
// reads them: the score text first, then the number.
void MakeLevelButton(Runtime& rt, Object* column, int level) {
  Object* btn = Make(rt, LevelBtnAction::kNamePrefix + std::to_string(level), {0, 0, 0}, column);
  Sprite(btn, "LevelBtn", {kBtnWidth, kBtnHeight});
  btn->AddComponent<BoxCollider>()->size = {kBtnWidth, kBtnHeight};

  // The score, or "Locked", between the face and the battery.
  Text(Make(rt, "Score", {0.3f, 0, -0.02f}, btn), "0", 0.28f, kInk)->box = {1.1f, 0};
  Text(Make(rt, "Number", {-1.5f, 0, -0.02f}, btn), std::to_string(level), 0.33f, kInk, true,
       TextAlign::Left);
  Sprite(Make(rt, "Face", {-0.6f, 0, -0.02f}, btn), "BulbOff", {0.46f, 0.46f});
  Sprite(Make(rt, "Battery", {1.2f, 0, -0.02f}, btn), "Battery0", {0.62f, 0.31f});
  // In front of everything on the chip, so a locked level reads as out of reach.
  Sprite(Make(rt, "Dim", {0, 0, -0.05f}, btn), "LevelBtnDim",
         {kBtnWidth * 0.93f, kBtnHeight * 0.62f}, Color(1, 1, 1, 0.55f));
  btn->AddComponent<LevelBtnAction>();
}

// The pictures the buttons copy by rating; never drawn themselves.
void MakeSpriteBank(Runtime& rt) {
  Object* bank = Make(rt, "SpriteBank", {0, 0, 0});
  bank->SetActive(false);
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "Battery" + std::to_string(i);
    Sprite(Make(rt, name, {0, 0, 0}, bank), name, {1, 1});
  }
  Sprite(Make(rt, "BulbOn", {0, 0, 0}, bank), "BulbOn", {1, 1});
}

// Traces, gears and little lights along the column's sides, so the long
// scroll has landmarks; every tenth level gets a label on the wire.
void MakeColumnDecor(Runtime& rt, Object* column, float halfWidth) {
  const float length = MapManager::maxLevel + 1.0f;
  const float mid = -(MapManager::maxLevel + 1) * 0.5f;
  for (int side = -1; side <= 1; side += 2) {
    Object* wire = Make(rt, side < 0 ? "MapWireL" : "MapWireR", {side * 1.05f, mid, 2}, column);
    Sprite(wire, "MapWire", {0.16f, length}, kWire);
  }
  const float edge = halfWidth - 0.3f;
  for (int level = 10; level <= MapManager::maxLevel; level += 10) {
    const float side = (level / 10) % 2 ? -1.0f : 1.0f;
    const float y = 0.5f - static_cast<float>(level);
    Object* light =
        Make(rt, "LittleLight" + std::to_string(level), {side * edge, y + 0.05f, 1}, column);
    Sprite(light, "", {0.55f, 0.55f});
    light->AddComponent<LittleLightAction>();
    Object* gear = Make(rt, "Gear" + std::to_string(level + 100),
                        {-side * (halfWidth + 0.05f), y, 1.5f}, column);
    Sprite(gear, "Gear", {1.1f, 1.1f}, Color(0.55f, 0.75f, 0.85f, 0.8f));
    gear->AddComponent<GearAction>()->roundTime = 6;
  }
}

}  // namespace

void BuildMapScene(Runtime& rt) {
  rt.camera.orthographicSize = kViewHalfHeight;
  rt.camera.background = kSky;
  const float halfWidth = rt.camera.halfWidth();

  // The holder starts at the origin; the director lowers it to the top of
  // the column when it fits the view.
  Object* camObj = Make(rt, "CamObj", {0, 0, 0});
  Make(rt, "MainCamera", {0, 0, -10}, camObj)->AddComponent<MapCameraAction>();
  Sprite(Make(rt, "MapBack", {0, 0, 30}, camObj), "MapSky", {2 * halfWidth, 2 * kViewHalfHeight});
  // Larger than the view, so a ray from any screen point finds it.
  Make(rt, "HitObject", {0, 0, 20}, camObj)->AddComponent<BoxCollider>()->size = {
      2 * halfWidth + 2, 2 * kViewHalfHeight + 2};

  Object* header = Make(rt, "MapHeader", {0, 0.42f, 0});
  // Between the exit button and the runner.
  Text(header, Tr("Choose a level"), 0.42f, kGlow, true)->box = {2 * halfWidth - 2.4f, 0};
  Object* runner = Make(rt, "LightMan", {halfWidth - 0.55f, 0.42f, 0});
  Sprite(runner, "", {0.75f, 0.75f});
  runner->AddComponent<LightManAction>();

  Object* column = Make(rt, "LevelColumn", {0, 0, 0});
  MakeColumnDecor(rt, column, halfWidth);
  for (int level = 1; level <= MapManager::maxLevel; ++level) MakeLevelButton(rt, column, level);

  Object* marker = Make(rt, "Circuit", {0, -1, -0.1f});
  Sprite(marker, "Circuit", {4.4f, 1.12f});
  // The spot runs along the frame's upper edge, clear of the chip's printing.
  Sprite(Make(rt, "CircuitSpot", {0, 0.55f, -0.05f}, marker), "CircuitSpot", {0.75f, 0.75f});

  // Laid out for the view at the top of the column (its top edge at y = 1);
  // the director hangs it from the holder so it stays where it is on screen.
  Object* exit = Make(rt, "uiBtnExit", {-halfWidth + 0.55f, 0.42f, -2});
  Sprite(exit, "BtnExit", {0.8f, 0.8f});
  exit->AddComponent<CircleCollider>()->radius = 0.4f;
  exit->AddComponent<NormalBtnAction>();

  // Invisible strips along the top and bottom edges; the director puts them
  // there once it knows where the edges are.
  for (const char* name : {"HiddenBtnTop", "HiddenBtnBottom"}) {
    Object* strip = Make(rt, name, {0, 0, -1});
    strip->AddComponent<BoxCollider>()->size = {2 * halfWidth, 0.6f};
    strip->AddComponent<NormalBtnAction>();
  }

  MakeSpriteBank(rt);
  KeptAudioSource(rt, "AudioPlay");
  Make(rt, "AudioLocked", {0, 0, 0})->AddComponent<AudioSource>()->clip = "AudioLocked";

  // Last, so that the director finds every object of the screen when it is made.
  Object* director = Make(rt, "GameDirector", {0, 0, 0});
  director->AddComponent<MapManager>();
  director->AddComponent<MapInput>();
}

void RegisterMapScene(Runtime& rt) {
  rt.RegisterScreen("MapScene", BuildMapScene);
}

}  // namespace gf
