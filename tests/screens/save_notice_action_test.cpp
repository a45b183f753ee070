/*
 * Checks the strip that tells the player about trouble with saving. Notices are posted to
 * PlayerNotice, and the installed SaveNoticeAction shows them one at a time on whichever screen is
 * up, each for kShowSeconds. A cause that has been told is not told again until PlayerNotice is
 * reset. The last test covers the wrapping of long texts by itself.
 */
#include "screens/save_notice_action.h"

#include <gtest/gtest.h>

#include "map_title_fixture.h"
#include "platform/player_notice.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "screens/game_scene.h"

namespace gf::menus_test {
namespace {

class SaveNotice : public MenuScreens {
 protected:
  // The base comes first because it prepares the store and registers a stub as "GameScene"; the
  // game scene is registered after that. Notices outlive a test, so they are cleared before the
  // strip is installed.
  void SetUp() override {
    MenuScreens::SetUp();
    RegisterGameScene(rt);
    PlayerNotice::Reset();
    SaveNoticeAction::Install(rt);
  }
  void TearDown() override {
    PlayerNotice::Reset();
    MenuScreens::TearDown();
  }
  // The text on show, empty when the strip is hidden.
  std::string Shown() {
    Object* strip = Find("SaveNoticeBack");
    Object* text = Find("SaveNoticeText");
    // Strip and text must both be there and active, parents included; otherwise nothing counts as
    // shown.
    if (!strip || !text || !strip->ActiveInHierarchy() || !text->ActiveInHierarchy()) return {};
    return text->GetComponent<TextRenderer>()->text;
  }
  // The strip is inside the camera's view, in its upper half (screen y
  // counts up from the bottom).
  void ExpectOnScreen() {
    const Vec2 at = ScreenOf("SaveNoticeBack");
    EXPECT_GE(at.x, 0);
    EXPECT_LE(at.x, hb.width());
    EXPECT_GE(at.y, hb.height() / 2.0f) << "not at the top";
    EXPECT_LE(at.y, hb.height());
  }
};

TEST_F(SaveNotice, ShowsOnWhicheverScreenIsUpTheFrameAfterItIsPostedOncePerCause) {
  const struct {
    const char* screen;
    // Each screen has a cause of its own, because one already told on an earlier screen would stay
    // silent.
    const char* cause;
  } cases[] = {{"TitleScene", "store-busy"}, {"MapScene", "store-full"}, {"GameScene", "store-write"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    Open(c.screen);
    EXPECT_EQ(Shown(), "");
    PlayerNotice::Post(c.cause, std::string("Progress could not be saved: ") + c.cause);
    hb.Frames(1);
    EXPECT_NE(Shown().find(c.cause), std::string::npos) << Shown();
    ExpectOnScreen();
    // Once per cause: the same trouble again is not told again.
    PlayerNotice::Post(c.cause, "again");
    hb.Seconds(SaveNoticeAction::kShowSeconds + 1);
    EXPECT_EQ(Shown(), "");
  }
}

TEST_F(SaveNotice, StaysAcrossAScreenLoadAndShowsWaitingNoticesOneAfterAnother) {
  Open("TitleScene");
  PlayerNotice::Post("store-busy", "first");
  PlayerNotice::Post("store-full", "second");
  hb.Frames(1);
  EXPECT_EQ(Shown(), "first");
  Open("MapScene");
  EXPECT_EQ(Shown(), "first");
  // Open has already waited 0.6 s, so this runs past the end of the first notice and into the
  // second.
  hb.Seconds(SaveNoticeAction::kShowSeconds);
  EXPECT_EQ(Shown(), "second");
  ExpectOnScreen();
  hb.Seconds(SaveNoticeAction::kShowSeconds + 1);
  EXPECT_EQ(Shown(), "");
}

TEST_F(SaveNotice, ALongPathIsBrokenIntoLinesThatFit) {
  // The run of 80 letters has no space to break at and is longer than the limit of 44, so it must
  // be split inside the word.
  const std::string path = "/home/player/" + std::string(80, 'x') + "/prefs.sqlite3";
  const std::string wrapped = WrapNoticeText("cannot be written: " + path, 44);
  size_t start = 0;
  while (start < wrapped.size()) {
    // After the last line break find returns npos, which the minimum turns into the end of the
    // text.
    const size_t nl = std::min(wrapped.find('\n', start), wrapped.size());
    EXPECT_LE(nl - start, 44u) << wrapped;
    start = nl + 1;
  }
  // Only a space where a line was broken may go.
  auto letters = [](const std::string& text) {
    std::string out;
    for (char ch : text)
      if (ch != '\n' && ch != ' ') out += ch;
    return out;
  };
  // Spaces and breaks are dropped on both sides, so the remaining characters must all be there in
  // the same order.
  EXPECT_EQ(letters(wrapped), letters("cannot be written: " + path));
}

}  // namespace
}  // namespace gf::menus_test
