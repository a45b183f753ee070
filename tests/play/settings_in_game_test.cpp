/*
 * Drives the settings panel through the real pause menu on level 1: key presses and taps go in
 * through the headless input, and the test reads back the panel, the stored setting and the menu
 * flag.
 */
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "platform/settings.h"
#include "play/settings_action.h"

namespace gf::test {
namespace {

class SettingsInGame : public GameFixture {
 protected:
  void SetUp() override { OpenLevel(1); }
  void Tap(const char* name) {
    // The tap lands wherever the named object projects at this moment, so it must exist and have
    // arrived.
    hb.input().Press(rt.camera.WorldToScreenPoint(rt.Find(name)->position()));
    hb.input().Release();
    hb.Frames(3);
  }
  bool Shown() { return SettingsAction::Of(rt)->shown(); }
};

TEST_F(SettingsInGame, ThePauseMenuOpensThemAndBackClosesThemBeforeTheMenu) {
  hb.input().PressMenu();
  hb.Seconds(1);
  ASSERT_TRUE(gm()->uxMenu);
  Tap("UISettingsBtn");
  ASSERT_TRUE(Shown());
  // The board's hint switch and the panel's row are one setting.
  Tap("SettingsHintsBtn");
  EXPECT_FALSE(CurrentSettings().hints);
  hb.input().PressBack();
  hb.Frames(2);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(gm()->uxMenu) << "the menu the settings came from stays";
  hb.input().PressBack();
  hb.Seconds(1);
  EXPECT_FALSE(gm()->uxMenu);
}

}  // namespace
}  // namespace gf::test
