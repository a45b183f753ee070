#pragma once

#include "platform/math.h"
#include "play/game_choice.h"

namespace gf {

class Runtime;

inline constexpr const char* kGameScene = kGameScreen;

// Where the game screen's layout puts things, in world units. The board's
// cells lie at (x + 1, y + 1); the camera starts wider than any screen needs
// and the director zooms it in until the board's left edge just shows, so
// the layout above and below the board is planned for the visible height
// that leaves on a portrait screen (about 11.7 units at 9 by 16).
struct GameSceneLayout {
  static constexpr Vec3 kCameraPos{3.5f, 4.5f, -10};
  static constexpr float kCameraSize = 8;
  // The board's rectangle, which the touch plane "HitObject" covers.
  static constexpr Vec2 kBoardMin{0.5f, 0.5f};
  static constexpr Vec2 kBoardMax{6.5f, 7.5f};

  // Depths, nearer is smaller. Everything of the board and the HUD (the
  // effects, the banners and clouds at layerUI −3, the point labels from
  // layerPoint −4 on, the fireworks at −5) lies behind the panels, so an
  // open panel covers it all; the level-end banner stands in front of the
  // result panel, the settings in front of every panel, and the loading
  // window covers everything while the level is prepared. Each panel's
  // content takes up less depth than the step between two panels.
  static constexpr float kBackgroundZ = 5;
  static constexpr float kBoardZ = 0.5f;
  static constexpr float kTouchPlaneZ = -1.5f;
  static constexpr float kHudZ = -2.6f;
  static constexpr float kPanelZ = -6;         // the pause menu
  static constexpr float kPanelStep = 0.3f;    // help, result, restore: each nearer
  static constexpr float kResultBannerZ = -6.85f;
  static constexpr float kSettingsZ = -7.5f;
  static constexpr float kPopupZ = -8;
  static constexpr float kLoadingZ = -9;

  // The pause, help and result panels' frame, and the face inside it.
  static constexpr Vec2 kPanelSize{5.6f, 7.2f};
  static constexpr float kPanelFaceWidth = kPanelSize.x - 0.3f;

  // Panels rest here when shown and start out of view (x −15, or y 15 for
  // the restore panel), where the director parks them anyway.
  static constexpr float kPanelHidden = 15;
  // The marathon pop-up is laid out this far right of where infinite play
  // shows it; the director moves it in.
  static constexpr float kPopupShift = 20;
};

// Builds the game screen: every named object the director, the HUD, the
// panels and the input reader look up, laid out for a portrait screen, and
// then the director's components on "GameDirector".
void BuildGameScene(Runtime& rt);

// Registers the screen "GameScene" and the templates its director makes:
// "Gem", "Essence", the board effects ("BurstBallEffect", "PointAnim",
// "SmokeAnim", "CWaveAnim"), the banners ("LevelReady", "LevelEnd",
// "MsgEvt"), the smoke cover "Blind" and the one-shot particle effects
// ("IceHit", "FireworksBlue", "FireworksRed", "FireworksGreen", "MagicPoof",
// "HeartPickUp").
void RegisterGameScene(Runtime& rt);

}  // namespace gf
