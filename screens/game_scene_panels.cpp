// The sliding panels (pause menu, help, result, restore), the marathon
// pop-up and the loading window.

#include <string>

#include "board/board_types.h"
#include "board/ut.h"
#include "platform/collider.h"
#include "platform/runtime.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "play/game_statics.h"
#include "play/infinite_mode.h"
#include "screens/game_scene.h"
#include "screens/game_scene_parts.h"
#include "screens/help_action.h"
#include "screens/layer_action.h"
#include "screens/loading_action.h"
#include "screens/panel_backing.h"
#include "screens/root_action.h"
#include "screens/settings_panel.h"

namespace gf::game_scene {
namespace {

using L = GameSceneLayout;

constexpr Vec2 kPanelSize = L::kPanelSize;
constexpr float kTitleLine = 0.62f;
constexpr float kOnPanel = -0.05f;  // what a panel shows, just in front of it
constexpr float kPanelText = 5.0f;   // the width inside a panel's frame
constexpr float kPanelTitle = 4.5f;  // a title, clear of the frame's corners

// A panel in its holder: the holder stands where the panel shows, the panel
// starts out of view and slides in its holder's frame. Taps on its
// background stop at it.
// A panel that slides out sideways also dims the view and takes its taps
// while it is in.
Object* MakePanel(Runtime& rt, const char* name, Vec3 shownAt, Vec3 hiddenLocal, Vec2 size,
                  bool sinksClicks = true) {
  Object* holder = rt.CreateObject(std::string(name) + "Holder");
  holder->localPosition = shownAt;
  Object* panel = MakeSprite(rt, holder, name, "Panel", hiddenLocal, size);
  BackPanel(rt, panel, size, hiddenLocal.x != 0);
  panel->AddComponent<BoxCollider>()->size = size;
  if (sinksClicks) panel->AddComponent<ClickSink>();
  panel->AddComponent<RootAction>();
  return panel;
}

Vec3 CentreAt(float z) {
  return {BoardConst::uiCenter.x, BoardConst::uiCenter.y, z};
}

void BuildMenu(Runtime& rt) {
  Object* menu =
      MakePanel(rt, "MenuObject", CentreAt(L::kPanelZ), {-L::kPanelHidden, 0, 0}, kPanelSize);
  FitText(MakeText(rt, menu, "UIMenuTitle", Tr("PAUSED"), {0, 2.85f, kOnPanel}, kTitleLine,
                   TextAlign::Center, UT::clGold),
          {kPanelTitle - 1.4f, 0});
  // The bar's help button lies under the menu's dim: the menu has its own.
  MakeRoundButton(rt, menu, "UIMenuHelpBtn", "BtnHelp", {2.05f, 2.85f, kOnPanel}, 0.72f);
  MakeWideButton(rt, menu, "UIMenuCancel", "BtnPlay", Tr("RESUME"), {0, 1.9f, kOnPanel});
  MakeWideButton(rt, menu, "UIRestoreBtn", "BtnRetry", Tr("RETRY"), {0, 0.9f, kOnPanel});
  MakeWideButton(rt, menu, "UIExitBtn", "BtnExit", Tr("EXIT"), {0, -0.1f, kOnPanel});
  // The director's hint switch writes its state into the label.
  MakeWideButton(rt, menu, "UIHintBtn", "Star", Tr("HINTS ON"), {0, -1.1f, kOnPanel});
  MakeWideButton(rt, menu, "UISettingsBtn", "BtnSettings", Tr("SETTINGS"), {0, -2.1f, kOnPanel});
  // Two lines at most, above the frame's bottom edge.
  FitText(MakeText(rt, menu, "UIMenuHint", Tr("A retry late in a level counts as a try."),
                   {0, -2.84f, kOnPanel}, 0.26f, TextAlign::Center, kCaption, false),
          {kPanelText - 0.6f, 0.56f}, true);
}

void BuildHelp(Runtime& rt) {
  // The help pages answer taps themselves: every tap turns a page.
  Object* help = MakePanel(rt, "HelpObject", CentreAt(L::kPanelZ - L::kPanelStep), {-L::kPanelHidden, 0, 0},
                           kPanelSize, false);
  BuildHelpPages(rt, help);
  help->AddComponent<HelpAction>();
}

void BuildResult(Runtime& rt) {
  // The level-end banner shows in front of this panel (LevelEndAction), so
  // the panel keeps a band across its middle free for it.
  Object* result = MakePanel(rt, "ResultObject", CentreAt(L::kPanelZ - 2 * L::kPanelStep),
                             {-L::kPanelHidden, 0, 0}, kPanelSize);
  FitText(MakeText(rt, result, "UILabelResult", Tr("RESULT"), {0, 2.95f, kOnPanel}, kTitleLine,
                   TextAlign::Center, UT::clGold),
          {kPanelTitle, 0});
  FitText(MakeText(rt, result, "UIRScoreCaption", Tr("SCORE"), {-2.2f, 2.05f, kOnPanel}, 0.32f,
                   TextAlign::Left, kCaption),
          {2.2f, 0});
  MakeText(rt, result, "UIRScoreValue", "0", {2.2f, 2.05f, kOnPanel}, 0.48f, TextAlign::Right);
  FitText(MakeText(rt, result, "UIRBestCaption", Tr("BEST"), {-2.2f, 1.3f, kOnPanel}, 0.32f,
                   TextAlign::Left, kCaption),
          {2.2f, 0});
  MakeText(rt, result, "UIRBestValue", "0", {2.2f, 1.3f, kOnPanel}, 0.48f, TextAlign::Right);
  MakeSprite(rt, result, "UIRBattery", "Battery0", {0, -1.22f, kOnPanel}, {1.8f, 0.9f});
  // The buttons and, under the heart of a lost level, the moves it gives
  // (the level end writes it), clear of the frame's corners.
  constexpr float kButtonsY = -2.3f, kSide = 1.55f;
  MakeRoundButton(rt, result, "UIRRestoreBtn", "BtnRetry", {-kSide, kButtonsY, kOnPanel}, 1.05f);
  MakeRoundButton(rt, result, "UIRExitBtn", "BtnExit", {0, kButtonsY, kOnPanel}, 1.05f);
  MakeRoundButton(rt, result, "UIRNextBtn", "BTNR_NEXT", {kSide, kButtonsY, kOnPanel}, 1.05f);
  FitText(MakeText(rt, result, "UIRNextCaption", "", {kSide, kButtonsY - 0.68f, kOnPanel}, 0.26f,
                   TextAlign::Center, kCaption, false),
          {1.5f, 0});
}

void BuildRestore(Runtime& rt) {
  constexpr Vec2 kSize{5.0f, 3.6f};
  Object* restore =
      MakePanel(rt, "RestoreObject", CentreAt(L::kPanelZ - 3 * L::kPanelStep), {0, L::kPanelHidden, 0}, kSize);
  FitText(MakeText(rt, restore, "UIRestoreTitle", Tr("OUT OF MOVES"), {0, 1.05f, kOnPanel}, 0.5f,
                   TextAlign::Center, UT::clGold),
          {kSize.x - 0.6f, 0});
  MakeSprite(rt, restore, "UIRestoreHeart", "BTNR_HEART", {0, -0.05f, kOnPanel}, {1, 1});
  FitText(MakeText(rt, restore, "UIRestoreText", Tr("A heart gives more moves"),
                   {0, -1.05f, kOnPanel}, 0.3f, TextAlign::Center, kCaption, false),
          {kSize.x - 0.6f, 0.6f}, true);
}

}  // namespace

void BuildPanels(Runtime& rt) {
  BuildMenu(rt);
  BuildHelp(rt);
  BuildResult(rt);
  BuildRestore(rt);
  // In front of every panel, reached from the pause menu; sized to read as
  // on the title under this screen's closer camera.
  BuildSettingsPanel(rt, CentreAt(L::kSettingsZ), 1.17f);
}

void BuildMarathonPopup(Runtime& rt) {
  constexpr Vec2 kSize{5.6f, 4.6f};
  const Vec3 shown = CentreAt(L::kPopupZ);
  Object* popup =
      MakeSprite(rt, nullptr, "PopupMarathon", "Panel", shown + Vec3{L::kPopupShift, 0, 0}, kSize);
  BackPanel(rt, popup, kSize, false);
  popup->AddComponent<BoxCollider>()->size = kSize;
  AddButtonAction(popup);
  FitText(MakeText(rt, popup, "PopupMarathonTitle", Tr("MARATHON"), {0, 1.5f, kOnPanel},
                   kTitleLine, TextAlign::Center, UT::clGold),
          {kPanelTitle, 0});
  FitText(MakeText(rt, popup, "PopupMarathonText",
                   WithNumber(NTr("Keep the bursts coming: the run ends when a combo runs out. "
                                  "A new stage every %d move.",
                                  "Keep the bursts coming: the run ends when a combo runs out. "
                                  "A new stage every %d moves.",
                                  InfiniteStage::kMovesPerStage),
                              InfiniteStage::kMovesPerStage),
                   {0, 0.55f, kOnPanel}, 0.32f, TextAlign::Center, kValue, false),
          {4.4f, 1.75f}, true);
  FitText(MakeText(rt, popup, "PopupMarathonTap", Tr("TAP TO START"), {0, -1.6f, kOnPanel}, 0.38f,
                   TextAlign::Center, UT::clLgtBlue),
          {kPanelText, 0});
}

void BuildLoadingWindow(Runtime& rt) {
  constexpr Vec2 kCover{9.6f, 17.3f};
  Object* wnd =
      MakeSprite(rt, nullptr, "LoadingWnd", "LoadingBack", CentreAt(L::kLoadingZ), kCover);
  // Nothing behind it answers while the level is prepared.
  wnd->AddComponent<BoxCollider>()->size = kCover;
  wnd->AddComponent<ClickSink>();
  const std::string what = GameStatics::infiniteMode
                               ? std::string(Tr("MARATHON"))
                               : WithNumber(Tr("LEVEL %d"), GameStatics::lvlNo);
  FitText(MakeText(rt, wnd, "LoadingTitle", what, {0, 3.4f, -0.05f}, 0.62f, TextAlign::Center,
                   UT::clGold),
          {kPanelText, 0});
  // In a marathon the pop-up stands in the middle while the board is made:
  // the spinner and its word go below it, and the emblem, which it would
  // cut in half, is left out.
  const bool underPopup = GameStatics::infiniteMode;
  if (!underPopup)
    MakeSprite(rt, wnd, "LoadingEmblem", "TitleEmblem", {0, 1.25f, -0.05f}, {2.6f, 2.6f});
  const float spinnerY = underPopup ? -3.05f : -1.1f;
  MakeSprite(rt, wnd, "Spinner", "Spinner", {0, spinnerY, -0.05f}, {1.1f, 1.1f});
  FitText(MakeText(rt, wnd, "LoadingText", Tr("LOADING"), {0, spinnerY - 1.05f, -0.05f}, 0.34f,
                   TextAlign::Center, kCaption),
          {kPanelText, 0});
  wnd->AddComponent<LoadingAction>();
  wnd->AddComponent<LayerAction>();
}

}  // namespace gf::game_scene
