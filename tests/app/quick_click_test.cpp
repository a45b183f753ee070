// Every button of every screen, clicked the way a touchpad's tap clicks:
// the press and the release both reach the window before the frame that
// reads them; and tapped the same way with a finger on a touch screen. The
// clicks and taps go through SDL's event queue on the dummy video driver,
// the path a player's click takes.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/session.h"
#include "app/tap_point.h"
#include "platform/component.h"
#include "play/game_manager.h"
#include "play/settings_action.h"
#include "support/window_game.h"

namespace gf {
namespace {

// Counts the clicks an object receives, by its name, across screen loads.
std::map<std::string, int> gClicks;

class ClickProbe : public ComponentT<ClickProbe> {
 public:
  static void DeclareMessages(MessageTable<ClickProbe>& t) {
    t.On("OnClicked", &ClickProbe::OnClicked);
  }
  void OnClicked(const std::string& name) { ++gClicks[name]; }
  const char* TypeName() const override { return "ClickProbe"; }
};

class QuickClicks : public test::WindowGame {
 protected:
  void SetUp() override {
    OpenWindow(3);
    gClicks.clear();
    ASSERT_TRUE(rt.LoadScreenNow(StartScreen()));
  }

  void Wait(double seconds) { Frames(FramesFor(seconds)); }

  // One click, press and release in the same frame, then a few frames for
  // what it starts. Fails when the object cannot be clicked or the click
  // never reached it.
  void Click(const std::string& name) {
    SCOPED_TRACE("clicking " + name + " on " + rt.screenName());
    Object* o = rt.Find(name);
    ASSERT_NE(o, nullptr);
    if (!o->GetComponent<ClickProbe>()) o->AddComponent<ClickProbe>();
    std::string why;
    const std::optional<Vec2> at = TapPoint(rt, name, &why);
    ASSERT_TRUE(at) << why;
    const int before = gClicks[name];
    if (finger) {
      window->PushFinger(true, *at);
      window->PushFinger(false, *at);
    } else {
      host->PointerDown(*at);
      host->PointerUp(*at);
    }
    Frames(4);
    EXPECT_EQ(gClicks[name], before + 1)
        << name << " did not answer a quick " << (finger ? "tap" : "click");
  }
  // Every button of the settings panel, each switch and volume there and
  // back, then DONE.
  void ClickEverySetting() {
    for (const SettingsRow& row : SettingsRows()) {
      const std::string stem = "Settings" + row.id;
      if (row.kind == SettingsRow::Kind::Volume) {
        Click(stem + "Less");
        Click(stem + "More");
      } else {
        const int steps = row.kind == SettingsRow::Kind::Choice
                              ? static_cast<int>(row.choices.size())
                              : 2;
        for (int i = 0; i < steps; ++i) Click(stem + "Btn");
      }
    }
    Click(SettingsAction::kDone);
    EXPECT_FALSE(SettingsAction::Of(rt)->shown());
  }
  void TapEveryButton();
  bool finger = false;  // taps with a finger instead of clicks
};

void QuickClicks::TapEveryButton() {
  Wait(1);
  // The title: sound, credits (two pages), share, more games.
  for (const char* b : {"UISoundBtn", "UISoundBtn", "UISoundBtn", "BtnCredit"}) Click(b);
  Wait(0.3);
  Click("CreditObject");
  Click("CreditObject");
  Wait(0.3);
  Click("BtnFBIO");
  Click("Quorel");
  EXPECT_EQ(device.openedUrls().size(), 1u);
  Click("BtnSettings");
  ClickEverySetting();
  Click("BtnScenario");
  ASSERT_EQ(rt.screenName(), "MapScene");

  // The map: both ends, then level 1.
  Wait(1);
  Click("HiddenBtnBottom");
  Wait(0.6);
  Click("HiddenBtnTop");
  Wait(0.6);
  Click("LevelBtn1");
  ASSERT_EQ(rt.screenName(), "GameScene");

  // The game screen: the bar, the help pages, the pause menu.
  Wait(5);
  ASSERT_NE(Director(), nullptr);
  Click("UISoundBtn");
  Click("UIReqHeartBtn");
  Click("UIHelpBtn");
  Wait(0.3);
  for (int page = 0; page < 3; ++page) Click("HelpObject");
  Wait(0.3);
  Click("UIMenuBtn");
  EXPECT_TRUE(Director()->uxMenu);
  Wait(0.3);
  Click("UIMenuHelpBtn");
  Wait(0.3);
  for (int page = 0; page < 3; ++page) Click("HelpObject");
  Wait(0.3);
  Click("UIHintBtn");
  Click("UIHintBtn");
  Click("UISettingsBtn");
  ClickEverySetting();
  Click("UIMenuCancel");
  EXPECT_FALSE(Director()->uxMenu);
  Wait(0.3);
  Click("UIMenuBtn");
  Wait(0.3);
  Click("UIRestoreBtn");
  ASSERT_EQ(rt.screenName(), "GameScene");
  Wait(5);
  Click("UIMenuBtn");
  Wait(0.3);
  Click("UIExitBtn");
  ASSERT_EQ(rt.screenName(), "MapScene");
  Wait(1);
  Click("uiBtnExit");
  ASSERT_EQ(rt.screenName(), "TitleScene");

  // The result panel of a won level: retry, then the next level, then exit.
  Wait(1);
  Click("BtnScenario");
  Wait(1);
  Click("LevelBtn1");
  for (const char* button : {"UIRRestoreBtn", "UIRNextBtn", "UIRExitBtn"}) {
    Wait(5);
    GameManager* gm = Director();
    ASSERT_NE(gm, nullptr);
    gm->counters.statVitalPoint = 0;
    ASSERT_TRUE(gm->CheckFinish());
    gm->StartRoutine("LevelEndRoutine");
    Wait(14);
    Click(button);
  }
  ASSERT_EQ(rt.screenName(), "MapScene");
  Wait(1);
  Click("uiBtnExit");

  // The endless run's pop-up, and the tutorial from the title.
  Wait(1);
  Click("BtnInfinite");
  ASSERT_EQ(rt.screenName(), "GameScene");
  Wait(5);
  Click("PopupMarathon");
  EXPECT_EQ(rt.Find("PopupMarathon"), nullptr);
  Wait(0.5);
  Click("UIMenuBtn");
  Wait(0.3);
  Click("UIExitBtn");
  ASSERT_EQ(rt.screenName(), "TitleScene");
  Wait(1);
  Click("BtnTutorial");
  ASSERT_EQ(rt.screenName(), "GameScene");
}

TEST_F(QuickClicks, EveryButtonOfEveryScreenAnswers) {
  TapEveryButton();
}

TEST_F(QuickClicks, EveryButtonOfEveryScreenAnswersAQuickFingerTap) {
  finger = true;
  TapEveryButton();
}

}  // namespace
}  // namespace gf
