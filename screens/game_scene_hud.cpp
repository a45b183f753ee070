// The heads-up display above the board, the thumb row below it, the combo
// gauge and the edge clouds.

#include <string>

#include "board/board_types.h"
#include "board/ut.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "play/game_statics.h"
#include "play/hud.h"
#include "screens/cloud_action.h"
#include "screens/game_scene.h"
#include "screens/game_scene_parts.h"
#include "screens/gauge_bar_action.h"

namespace gf::game_scene {
namespace {

using L = GameSceneLayout;

constexpr float kZ = L::kHudZ;
constexpr float kFront = kZ - 0.02f;  // texts and icons over their plates

// Rows above the board (world y), sized for the 2.9 units a 9:16 screen shows
// there; a shorter screen shrinks them (FitAboveBoard).
constexpr float kRowName = 9.78f;
constexpr float kRowStats = 8.74f;
constexpr float kRowVital = 7.86f;
constexpr float kTopBarBottom = 7.6f;
constexpr float kTopBarZ = -2.2f;
constexpr Vec3 kTopOrigin{3.5f, kTopBarBottom, 0};
constexpr float kTopContentTop = kRowName + 0.4f;
constexpr float kBottomBarTop = 0.18f;
// The row under the board, where the thumbs are.
constexpr float kRowThumb = -0.45f;

constexpr float kValueLine = 0.5f;
constexpr float kCaptionLine = 0.27f;
constexpr float kNameLine = 0.42f;
constexpr Vec2 kCaptionBox{1.7f, 0};  // a column of the stats plate

// The vital bar runs between these x, its end piece beyond the right one.
constexpr float kVitalLeft = 0.62f;
constexpr float kVitalRight = 6.22f;
constexpr float kBarHeight = 0.24f;

}  // namespace

void BuildHud(Runtime& rt, Object* ui) {
  // Everything above the board hangs from its top edge, so that a screen
  // shorter than 9:16 can shrink it into the room it has.
  Object* top = rt.CreateObject("UITop", ui);
  top->localPosition = kTopOrigin;
  top->AddComponent<FitAboveBoard>()->contentTop = kTopContentTop - kTopOrigin.y;
  const auto at = [](float x, float y, float z) { return Vec3{x, y, z} - kTopOrigin; };
  // New gems enter from above the board; the bar hides them until they
  // cross its edge, in front of the gems and behind everything of the HUD.
  MakeSprite(rt, top, "UITopBar", "LoadingBack", at(3.5f, kTopBarBottom + 1.7f, kTopBarZ),
             {9.6f, 3.4f});
  MakeSprite(rt, top, "UITopBarEdge", "GaugeBar", at(3.5f, kTopBarBottom, kTopBarZ - 0.01f),
             {7.4f, 0.1f}, {0.5f, 0.9f, 1, 0.9f});
  // Level label: "LVL: 12", or in infinite play "STAGE" followed by the
  // label's own ": 3" (the label's leading spaces leave the room for it).
  MakeSprite(rt, top, "UINameBG", "HudPlate", at(1.5f, kRowName, kZ), {2.55f, 0.7f});
  FitText(MakeText(rt, top, "UILabelName", WithNumber(Tr("LVL: %d"), 1), at(0.8f, kRowName, kFront),
                   kNameLine, TextAlign::Left, UT::clGold),
          {1.9f, 0});
  FitText(MakeText(rt, top, "UILabelInfinite1", Tr("STAGE"), at(1.3f, kRowName, kFront), 0.3f,
                   TextAlign::Right, UT::clGold),
          {1.0f, 0});

  // Hearts, with the round button that asks for more.
  MakeSprite(rt, top, "UIHeart", "IconHeart", at(4.7f, kRowName, kFront), {0.62f, 0.62f});
  MakeText(rt, top, "UIValueHeart", "0", at(5.1f, kRowName, kFront), kNameLine, TextAlign::Left);
  Object* more =
      MakeRoundButton(rt, top, "UIReqHeartBtn", "ButtonRound", at(6.25f, kRowName, kZ), 0.62f);
  MakeText(rt, more, "UIReqHeartPlus", "+", {0, 0.02f, -0.02f}, 0.5f);

  // Moves, score and the goal on one plate, which a touched gem tints.
  MakeSprite(rt, top, "UILabelBG", "HudPlate", at(3.5f, kRowStats, kZ), {6.55f, 1.15f});
  const float caption = kRowStats + 0.33f, value = kRowStats - 0.12f;
  FitText(MakeText(rt, top, "UICaptionMove", Tr("MOVES"), at(1.1f, caption, kFront), kCaptionLine,
                   TextAlign::Center, kCaption),
          kCaptionBox);
  MakeText(rt, top, "UIValueMove", "0", at(1.1f, value, kFront), kValueLine);
  FitText(MakeText(rt, top, "UICaptionScore", Tr("SCORE"), at(3.05f, caption, kFront),
                   kCaptionLine, TextAlign::Center, kCaption),
          kCaptionBox);
  MakeText(rt, top, "UIValueScore", "0", at(3.05f, value, kFront), kValueLine);

  // The goal: points to reach (with the vital bar below), pearls to collect,
  // or in infinite play the best run so far.
  const Vec3 icon = at(4.55f, kRowStats, kFront);
  Object* vital = MakeSprite(rt, top, "UIVital", "IconVital", icon, {0.66f, 0.66f});
  MakeText(rt, top, "UIValueVital", "0", at(5.6f, value, kFront), kValueLine);
  FitText(MakeText(rt, top, "UILabelInfinite2", Tr("BEST"), at(5.6f, caption, kFront),
                   kCaptionLine, TextAlign::Center, kCaption),
          kCaptionBox);
  MakeSprite(rt, top, "UIBulb", "IconBulb", icon, {0.66f, 0.66f});
  MakeText(rt, top, "UIValueBulb", "(0/0)", at(5.6f, kRowStats - 0.05f, kFront), 0.44f);

  // The vital bar is the goal's: it goes with the goal icon on pearl levels.
  // Its fill hangs left of its object, so the bar drains towards its right
  // end, where the end piece sits.
  const float length = kVitalRight - kVitalLeft;
  const Vec3 v = vital->localPosition;
  MakeSprite(rt, vital, "UIVitalTrack", "GaugeBar",
             at((kVitalLeft + kVitalRight) / 2, kRowVital, kZ + 0.01f) - v,
             {length + 0.1f, kBarHeight}, kTrack);
  Object* bar = rt.CreateObject("UIVitalGauge", vital);
  bar->localPosition = at(kVitalRight, kRowVital, kZ) - v;
  MakeSprite(rt, bar, "UIVitalGaugeFill", "GaugeBar", {-length / 2, 0, 0}, {length, kBarHeight});
  MakeSprite(rt, vital, "UIVitalGaugeRight", "GaugeBarEnd",
             at(kVitalRight + 0.1f, kRowVital, kZ) - v, {0.2f, kBarHeight});
}

void BuildBottomBar(Runtime& rt, Object* ui) {
  // A dark band under the thumb row, so that its captions read on the light
  // foot of the day sky as well.
  MakeSprite(rt, ui, "UIBottomBar", "LoadingBack", {3.5f, kBottomBarTop - 1.7f, kTopBarZ},
             {9.6f, 3.4f});
  MakeSprite(rt, ui, "UIBottomBarEdge", "GaugeBar", {3.5f, kBottomBarTop, kTopBarZ - 0.01f},
             {7.4f, 0.1f}, {0.5f, 0.9f, 1, 0.9f});
  MakeRoundButton(rt, ui, "UIMenuBtn", "BtnMenu", {0.9f, kRowThumb, kZ}, 0.98f);
  MakeRoundButton(rt, ui, "UIHelpBtn", "BtnHelp", {2.05f, kRowThumb, kZ}, 0.82f);
  MakeRoundButton(rt, ui, "UISoundBtn", "BTNS_SOUND", {6.1f, kRowThumb, kZ}, 0.98f);
}

void BuildComboTimer(Runtime& rt, Object* ui) {
  constexpr float kLeft = 2.85f, kLength = 2.4f;
  constexpr float kBarY = kRowThumb - 0.27f;
  FitText(MakeText(rt, ui, "UICaptionCombo", Tr("COMBO"), {4.0f, kRowThumb + 0.2f, kFront},
                   kCaptionLine, TextAlign::Right, kCaption),
          {1.45f, 0});
  MakeText(rt, ui, "UICombo", "0", {4.15f, kRowThumb + 0.2f, kFront}, 0.44f, TextAlign::Left);
  MakeSprite(rt, ui, "ComboGaugeTrack", "GaugeBar", {kLeft + kLength / 2, kBarY, kZ + 0.01f},
             {kLength + 0.1f, kBarHeight}, kTrack);

  // The timer scales its own object's x; the fill hangs right of it, so the
  // bar grows from its left end. Laid out empty.
  Object* gauge = rt.CreateObject(GameHud::kGaugeName, ui);
  gauge->localPosition = {kLeft, kBarY, kZ};
  gauge->localScale = {0, 1, 1};
  MakeSprite(rt, gauge, "ComboGaugeFill", "ComboGauge", {kLength / 2, 0, 0}, {kLength, kBarHeight});
  auto* timer = gauge->AddComponent<GaugeBarAction>();
  // Endless play ends when the gauge runs dry, so its first stages must
  // leave a newcomer time to look for the next swap (docs/SIM.md has the
  // runs this was chosen from); the stages lengthen it from here.
  if (GameStatics::infiniteMode) timer->restoreTime = kEndlessComboTime;
  gauge->AddComponent<GaugeTimeLink>();
}

void BuildTutorLine(Runtime& rt) {
  // Over the top rows of the board, clear of the finger's row; a dark plate
  // so the words read over any gem.
  constexpr Vec2 kPlate{6.2f, 0.8f};
  Object* line = MakeSprite(rt, nullptr, GameHud::kTutorLineName, "GaugeBar", {3.5f, 6.5f, kZ},
                            kPlate, {0.02f, 0.04f, 0.12f, 0.86f});
  FitText(MakeText(rt, line, "UITutorLineText", Tr("Drag a gem onto its neighbour"),
                   {0, 0, -0.02f}, 0.4f, TextAlign::Center, UT::clGold),
          {kPlate.x - 0.4f, 0});
  line->SetActive(false);
}

void BuildClouds(Runtime& rt) {
  // Each waits well out of view and shows half its thickness at its edge.
  struct Cloud {
    const char* name;
    Vec3 wait;
    float rotation;
    float length;
  };
  const Cloud clouds[] = {
      {GameHud::kCloudLeftName, {-8, 4.5f, BoardConst::layerUI}, -90, 13},
      {GameHud::kCloudRightName, {15, 4.5f, BoardConst::layerUI}, 90, 13},
      {GameHud::kCloudDownName, {3.5f, -9, BoardConst::layerUI}, 0, 7.6f},
      {GameHud::kCloudUpName, {3.5f, 18, BoardConst::layerUI}, 180, 7.6f},
  };
  constexpr float kThickness = 1.0f;
  constexpr float kBehindGems = 0.25f;  // between the gems (0) and the board's cells
  for (const Cloud& c : clouds) {
    // The object stands on the edge and carries the tint the timer steps
    // through (on a renderer that draws nothing); the bank lies along the
    // bottom of its picture, so the picture hangs inwards from the edge.
    Object* o = rt.CreateObject(c.name);
    o->localPosition = c.wait;
    o->localRotation = c.rotation;
    o->AddComponent<SpriteRenderer>();
    // The glow lies behind the gems and the HUD: it tints the cells at the
    // edges and leaves the gems and the numbers as they are.
    Object* bank = MakeSprite(rt, o, std::string(c.name) + "Bank", "Cloud",
                              {0, kThickness / 2, kBehindGems - BoardConst::layerUI},
                              {c.length, kThickness});
    bank->AddComponent<TintFollower>()->alpha = 0.8f;
    o->AddComponent<CloudAction>();
    o->AddComponent<CloudViewLink>();
  }
}

}  // namespace gf::game_scene
