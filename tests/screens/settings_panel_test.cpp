/*
 * Drives the settings panel over the title screen with simulated clicks and keys, and compares its
 * row texts with what CurrentSettings() then holds. A test opens TitleScene, clicks BtnSettings
 * and presses row buttons; a press changes the settings at once, and the click's volume, the
 * title's sky and the back key are checked for the effect. The settings live outside the fixture,
 * so they are put back to their defaults around each test.
 */
#include "screens/settings_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "board/ut.h"
#include "map_title_fixture.h"
#include "platform/settings.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "play/key_focus.h"
#include "play/settings_action.h"

namespace gf {
namespace {

class SettingsPanelTest : public menus_test::MenuScreens {
 protected:
  void SetUp() override {
    MenuScreens::SetUp();
    InstallSettings({});
  }
  // Resets again on the way out, because a test here may leave hints off or another language set,
  // and later tests in the same process would start from that.
  void TearDown() override {
    InstallSettings({});
    MenuScreens::TearDown();
  }
  // A panel that does not exist and one that is hidden both read as false.
  bool Shown() {
    SettingsAction* s = SettingsAction::Of(rt);
    return s && s->shown();
  }
  // The row is the middle of an object name: "Effects" reads the text of SettingsEffectsValue.
  std::string Value(const std::string& row) {
    return Get<TextRenderer>("Settings" + row + "Value")->text;
  }
  // The volume the last touch sound played at.
  float LastClickVolume() {
    // Searches from the newest record back, so earlier clicks in the same test do not count. The
    // -1 below is no possible volume, so a missing click fails the comparison.
    for (auto it = hb.audio().plays().rbegin(); it != hb.audio().plays().rend(); ++it)
      if (it->clip == "AudioPlay") return it->volume;
    return -1;
  }
  // The parameter is written gf::Key because this method hides the type's plain name inside the
  // class. Key::Down in the tests still compiles, since a lookup before :: ignores functions.
  void Key(gf::Key k) {
    hb.input().PressKey(k);
    hb.Frames(2);
  }
};

TEST_F(SettingsPanelTest, OpensFromTheTitleAndAppliesEachPressAtOnce) {
  Open("TitleScene");
  EXPECT_FALSE(Shown());
  Click("BtnSettings");
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Value("Effects"), "100");
  EXPECT_EQ(Value("Hints"), "ON");

  // One press is a step of 10, so two take the effects from 100 through 90 to 80, and the second
  // click already plays at 0.8.
  Click("SettingsEffectsLess");
  Click("SettingsEffectsLess");
  EXPECT_EQ(CurrentSettings().effectsVolume, 80);
  EXPECT_EQ(Value("Effects"), "80");
  EXPECT_FLOAT_EQ(LastClickVolume(), 0.8f) << "the click is heard at the new volume";
  Click("SettingsMusicMore");
  EXPECT_EQ(CurrentSettings().musicVolume, 100) << "no louder than 100";
  Click("SettingsHintsBtn");
  Click("SettingsMotionBtn");
  EXPECT_FALSE(CurrentSettings().hints);
  EXPECT_TRUE(CurrentSettings().reducedMotion);
  EXPECT_EQ(Value("Motion"), "ON");

  // The panel takes every tap while it shows: the title's buttons under
  // its shade do not answer.
  Click("BtnScenario");
  EXPECT_EQ(rt.screenName(), "TitleScene");
  Click(SettingsAction::kDone);
  EXPECT_FALSE(Shown());
  Click("BtnCredit");
  EXPECT_TRUE(Get<TitleManager>("GameDirector")->uxCredit);
}

TEST_F(SettingsPanelTest, TheLanguageRowStepsThroughSystemAndEachLanguageByItsOwnName) {
  Open("TitleScene");
  Click("BtnSettings");
  EXPECT_EQ(Value("Language"), "System");
  const std::string status = Get<TextRenderer>(SettingsAction::kStatus)->text;
  // The rows build on each other: one click per row, starting from System, and the last click
  // wraps round to System again.
  struct Step {
    const char* shown;
    const char* stored;
    bool told;  // the panel says the next screen changes language
  } steps[] = {{"English", "en", false},
               {"Deutsch", "de", true},
               {"Français", "fr", true},
               {"System", "system", false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shown);
    Click("SettingsLanguageBtn");
    EXPECT_EQ(Value("Language"), step.shown);
    EXPECT_EQ(CurrentSettings().language, step.stored);
    const std::string now = Get<TextRenderer>(SettingsAction::kStatus)->text;
    EXPECT_EQ(now.find("next screen") != std::string::npos, step.told) << now;
    // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
    // test.
    EXPECT_EQ(now.rfind(status, 0), 0u) << "what the line said before stays first";
  }
  // A stored value the game does not ship reads as System.
  ChangeSettings([](Settings& s) { s.language = "tlh"; });
  EXPECT_EQ(Value("Language"), "System");
}

TEST_F(SettingsPanelTest, TheMuteModeSilencesThePanelAsEverythingElse) {
  Store(ConfManager::kKeyBgmFx, 0);
  Open("TitleScene");
  // Waits past the title's one-second delayed start, so that the stored mode has been applied
  // before the clicks.
  hb.Seconds(1.1);
  Click("BtnSettings");
  // More at 100 changes nothing and Less then gives 90, which shows below that the silent buttons
  // still worked.
  Click("SettingsEffectsMore");
  Click("SettingsEffectsLess");
  EXPECT_EQ(Plays("AudioPlay"), 0);
  EXPECT_EQ(CurrentSettings().effectsVolume, 90);
}

TEST_F(SettingsPanelTest, KeysWorkThePanelAndBackClosesItInsteadOfQuitting) {
  Open("TitleScene");
  Click("BtnSettings");
  ASSERT_TRUE(Shown());
  // Only the panel's buttons are in reach, top to bottom.
  const std::vector<Object*> buttons = KeyFocus::Buttons(rt);
  ASSERT_FALSE(buttons.empty());
  EXPECT_EQ(buttons.front()->name(), "SettingsMusicLess");
  EXPECT_EQ(buttons.back()->name(), SettingsAction::kDone);
  // The three presses go to SettingsMusicLess, then music more, then effects less. The two Ups
  // later go back to the first button, so music drops to 90.
  Key(Key::Down);  // the ring comes up on the first button
  Key(Key::Down);
  Key(Key::Down);  // music +, then effects −
  Key(Key::Enter);
  EXPECT_EQ(CurrentSettings().effectsVolume, 90);
  Key(Key::Up);
  Key(Key::Up);
  Key(Key::Enter);
  EXPECT_EQ(CurrentSettings().musicVolume, 90);

  // Down from the top to the last row, the language, just above DONE.
  ASSERT_EQ(buttons[buttons.size() - 2]->name(), "SettingsLanguageBtn");
  // The ring is on index 0 here, so size - 2 presses end on index size - 2, the language button
  // checked above.
  for (size_t i = 0; i < buttons.size() - 2; ++i) Key(Key::Down);
  Key(Key::Enter);
  EXPECT_EQ(CurrentSettings().language, "en");

  // The first back is used up by closing the panel; the second one reaches the title.
  hb.input().PressBack();
  hb.Frames(2);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(hb.device().QuitRequested());
  hb.input().PressBack();
  hb.Frames(2);
  EXPECT_TRUE(hb.device().QuitRequested()) << "with the panel away, back quits as ever";
}

TEST_F(SettingsPanelTest, ReducedMotionKeepsTheTitleSkyStillAndItsTiming) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    InstallSettings({});
    ChangeSettings([reduced](Settings& s) { s.reducedMotion = reduced; });
    Open("TitleScene");
    const Vec3 star = Find("Star0")->localPosition;
    int greyFrames = 0;
    for (int i = 0; i < 120; ++i) {
      hb.Frame();
      // The comparison adds 1 for a grey frame and 0 otherwise. The colour is sampled each frame
      // because the background may be grey for a short time.
      greyFrames += Get<SpriteRenderer>("background")->color == UT::clGray;
    }
    EXPECT_EQ(greyFrames > 0, !reduced);
    EXPECT_NE(Find("Star0")->localPosition, star) << "the stars drift either way";
  }
}

}  // namespace
}  // namespace gf
