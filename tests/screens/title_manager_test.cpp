/*
 * Plays the title screen through the fixture: loads TitleScene, lets frames pass, taps objects by
 * name and then looks at the recorded sounds, the screen name, the stored preferences and the fake
 * device. Time matters throughout, since taps are ignored for the first half second and the music
 * starts after one second. Several values are statics that outlive a screen, such as
 * GameStatics::lvlNo and the store notice, so tests set them before the title is opened.
 */
#include "screens/title_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "board/ut.h"
#include "map_title_fixture.h"
#include "platform/audio_source.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"

namespace gf {
namespace {

using menus_test::MenuScreens;

// Adds to the common fixture the title's clip lengths and short readers for its music, sound
// button and credits.
class TitleScreen : public MenuScreens {
 protected:
  void SetUp() override {
    MenuScreens::SetUp();
    // The two tracks get the lengths TitleManager itself names, so that what still sounds agrees
    // with when the next one is due. Any other clip, such as a touch sound, lasts 0.2 s.
    hb.audio().clipSeconds = [](std::string_view clip) {
      if (clip == "AudioTBGM0") return TitleManager::kTrack0Seconds;
      if (clip == "AudioTBGM1") return TitleManager::kTrack1Seconds;
      return 0.2;
    };
  }
  TitleManager* Director() { return Get<TitleManager>("GameDirector"); }
  std::string SoundSprite() { return Get<SpriteRenderer>("UISoundBtn")->picture; }
  float CreditsX() { return Find("CreditObject")->localPosition.x; }
  // Which title track was started, in order, as "0 1 0".
  std::string Tracks() {
    // Takes the last character of the clip name, so AudioTBGM1 adds "1"; touch sounds are passed
    // over.
    std::string out;
    for (const auto& p : hb.audio().plays()) {
      if (p.clip != "AudioTBGM0" && p.clip != "AudioTBGM1") continue;
      if (!out.empty()) out += ' ';
      out += p.clip.back();
    }
    return out;
  }
  bool TrackSounding() {
    for (const char* name : {"AudioTBGM0", "AudioTBGM1"})
      if (Get<AudioSource>(name)->isPlaying()) return true;
    return false;
  }
};

TEST_F(TitleScreen, FreshInstallPlaysTheTwoTracksInTurnAfterASecond) {
  Load("TitleScene");
  EXPECT_EQ(SoundSprite(), "BTNS_SOUND");
  // The first frame starts the wait.
  hb.Frames(30);
  EXPECT_EQ(Tracks(), "");
  // At 30 frames a second, 30 frames hold only 29 steps after the one that began the wait; this
  // frame completes the second.
  hb.Frame();
  EXPECT_EQ(Tracks(), "0");
  // 12.8 s of the first track, 9.6 s of the second, and round again.
  hb.Seconds(12.8);
  EXPECT_EQ(Tracks(), "0 1");
  hb.Seconds(9.6);
  EXPECT_EQ(Tracks(), "0 1 0");
  // Track 0 was the last one started, and the order already stands at 1.
  EXPECT_EQ(TitleManager::bgmOrder, 1);
}

TEST_F(TitleScreen, SoundButtonCyclesTheModeWithTouchSoundsOnTheAudibleSteps) {
  // The mode goes 2, 1, 0 and back to 2. The click follows the new mode: stepping from 1 to 0 is
  // silent, while stepping from 0 to 2 is heard. Music belongs to mode 2 alone.
  struct Case {
    int stored;
    int next;
    bool click;
    const char* sprite;
    bool music;
  };
  // A stored mode out of range acts as mute and steps to 2.
  for (const Case c :
       {Case{2, 1, true, "BTNS_FX", false}, Case{1, 0, false, "BTNS_MUTE", false},
        Case{0, 2, true, "BTNS_SOUND", true}, Case{7, 2, true, "BTNS_SOUND", true}}) {
    Store("ConfBgmFx", c.stored);
    Load("TitleScene");
    // Lets the delayed start pass before the records are cleared, so that the sounds counted below
    // come from the tap and not from the screen's own start.
    hb.Seconds(1.5);
    hb.audio().ClearRecords();
    Click("UISoundBtn");
    EXPECT_EQ(prefs.GetInt("ConfBgmFx", -1), c.next) << c.stored;
    EXPECT_EQ(Plays("AudioPlay"), c.click ? 1 : 0) << c.stored;
    EXPECT_EQ(SoundSprite(), c.sprite) << c.stored;
    EXPECT_EQ(TrackSounding(), c.music) << c.stored;
    // Leaving mute starts the first track with the tap itself, without another one-second wait.
    EXPECT_EQ(Tracks(), c.music ? "0" : "") << c.stored;
    EXPECT_EQ(TitleManager::onFX, c.next > 0) << c.stored;
  }
}

TEST_F(TitleScreen, MutedTitleStaysSilentFromItsFirstTap) {
  Store("ConfBgmFx", 0);
  Open("TitleScene");
  EXPECT_EQ(SoundSprite(), "BTNS_MUTE");
  // Before the delayed start has applied the mode.
  Click("BtnCredit");
  // Two seconds take the test past the delayed start, so the second tap checks the mode after it
  // has been applied.
  hb.Seconds(2);
  Click("BtnFBIO");
  EXPECT_EQ(Plays("AudioPlay"), 0);
  EXPECT_EQ(Tracks(), "");
}

TEST_F(TitleScreen, TapsInTheFirstHalfSecondAreIgnored) {
  Load("TitleScene");
  // Load is used because taps right after Open are already answered. The first click falls inside
  // the half second, and the frames it takes carry the second click past it.
  hb.Frames(15);
  Click("BtnScenario");
  EXPECT_EQ(rt.screenName(), "TitleScene");
  Click("BtnScenario");
  EXPECT_EQ(rt.screenName(), "MapScene");
}

TEST_F(TitleScreen, ButtonsLeaveForTheirScreens) {
  struct Case {
    const char* button;
    const char* screen;
    int lvlNo;
    bool infinite;
  };
  // Level 37 is expected to survive the way to the map, while the endless run must replace it with
  // 1 and the tutorial with its own level.
  for (const Case c :
       {Case{"BtnScenario", "MapScene", 37, false}, Case{"BtnInfinite", "GameScene", 1, true},
        Case{"BtnTutorial", "GameScene", TitleManager::kTutorialLevel, false}}) {
    GameStatics::lvlNo = 37;  // whatever was played last
    // Starts from the opposite of the expected value, so a button that leaves the flag alone
    // fails.
    GameStatics::infiniteMode = !c.infinite;
    GameStatics::showAd = true;
    Open("TitleScene");
    hb.Seconds(1);
    // Without music playing first, the check that a game screen silences it would prove nothing.
    ASSERT_TRUE(TrackSounding());
    hb.audio().ClearRecords();
    Click(c.button);
    EXPECT_EQ(rt.screenName(), c.screen) << c.button;
    EXPECT_EQ(GameStatics::lvlNo, c.lvlNo) << c.button;
    EXPECT_EQ(Plays("AudioPlay"), 1) << c.button;
    if (std::string(c.screen) == "GameScene") {
      EXPECT_EQ(GameStatics::infiniteMode, c.infinite) << c.button;
      EXPECT_FALSE(GameStatics::showAd) << c.button;
      EXPECT_FALSE(TrackSounding()) << c.button;
    } else {
      // The track plays on to its end over the map.
      EXPECT_TRUE(TrackSounding()) << c.button;
    }
  }
}

TEST_F(TitleScreen, ComingBackStartsTheMusicAfreshWithoutTwoTracksAtOnce) {
  Open("TitleScene");
  hb.Seconds(13.5);  // the second track is playing
  Click("BtnScenario");
  hb.Seconds(0.6);
  hb.input().PressBack();
  hb.Frames(2);
  ASSERT_EQ(rt.screenName(), "TitleScene");
  // Drops the starts from the first visit, so Tracks() tells only what the second visit began.
  hb.audio().ClearRecords();
  // Just past the one-second wait, which runs again when the title is entered again.
  hb.Seconds(1.1);
  EXPECT_EQ(Tracks(), "0");
  EXPECT_TRUE(Get<AudioSource>("AudioTBGM0")->isPlaying());
  EXPECT_FALSE(Get<AudioSource>("AudioTBGM1")->isPlaying());
  // One set of sources however often the title is entered.
  int touchSources = 0;
  for (const auto& root : rt.roots()) touchSources += root->name() == "AudioPlay";
  EXPECT_EQ(touchSources, 1);
}

TEST_F(TitleScreen, SocialButtonOnlyClicksAndBlinks) {
  Open("TitleScene");
  // Counted after the screen is open, so that only messages dropped because of the tap can change
  // the number.
  const uint64_t dropped = rt.stats.droppedMessages;
  // Pressed and released in separate steps, because the blue tint is there only while the button
  // is held.
  hb.input().Press(ScreenOf("BtnFBIO"));
  hb.Frame();
  EXPECT_EQ(Get<SpriteRenderer>("BtnFBIO")->color, UT::clLgtBlue);
  hb.input().Release();
  hb.Frames(3);
  EXPECT_EQ(Get<SpriteRenderer>("BtnFBIO")->color, UT::clWhite);
  EXPECT_EQ(Plays("AudioPlay"), 1);
  EXPECT_TRUE(hb.device().openedUrls().empty());
  EXPECT_EQ(rt.screenName(), "TitleScene");
  EXPECT_FALSE(Director()->uxCredit);
  EXPECT_EQ(rt.stats.droppedMessages, dropped);
}

// With no browser to open the page, the window says so, for a while.
TEST_F(TitleScreen, MakersPageThatCannotOpenSaysSoUnderTheButtons) {
  Open("TitleScene");
  auto* line = Get<TextRenderer>(TitleManager::kNoticeLine);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text, "");
  hb.device().urlsOpen = false;
  Click("Quorel");
  EXPECT_EQ(line->text, "No web browser could be opened for the games page.");
  // The extra 0.2 s puts the check clearly past the end of the notice.
  hb.Seconds(TitleManager::kNoticeSeconds + 0.2);
  EXPECT_EQ(line->text, "");
  hb.device().urlsOpen = true;
  Click("Quorel");
  EXPECT_EQ(line->text, "");
}

// The endless run goes by the name the game screen gives it.
TEST_F(TitleScreen, TheEndlessRunsButtonSaysMarathon) {
  Open("TitleScene");
  EXPECT_EQ(Get<TextRenderer>("BtnInfiniteLabel")->text, "Marathon");
}

TEST_F(TitleScreen, MakersPageOpensTheConfiguredAddress) {
  Open("TitleScene");
  Click("Quorel");
  TitleManager::SetStoreUrl("https://games.example.org/quorel");
  Click("Quorel");
  // Must stop the test on a wrong count, as the two lines below index the list.
  ASSERT_EQ(hb.device().openedUrls().size(), 2u);
  // The two clicks are on the same open title, so the address is looked up at the click and not
  // when the screen is built.
  EXPECT_EQ(hb.device().openedUrls()[0], TitleManager::kDefaultStoreUrl);
  EXPECT_EQ(hb.device().openedUrls()[1], "https://games.example.org/quorel");
  EXPECT_EQ(Plays("AudioPlay"), 2);
}

TEST_F(TitleScreen, CreditsOpenByButtonOrMenuKeyAndCloseAfterTwoPages) {
  Open("TitleScene");
  // At x = -15 the credits are parked outside the view; at 0 they are in place.
  EXPECT_EQ(CreditsX(), -15);
  Click("BtnCredit");
  hb.Seconds(0.2);
  EXPECT_TRUE(Director()->uxCredit);
  EXPECT_EQ(CreditsX(), 0);
  EXPECT_EQ(Find("UILabelVersion")->GetComponent<TextRenderer>()->text,
            "V. " + hb.device().VersionText());

  // The first tap turns to the second page and the second one closes the credits. The menu key
  // further down closes them at once, whatever the page.
  Click("CreditObject");
  Click("CreditObject");
  hb.Seconds(0.2);
  EXPECT_FALSE(Director()->uxCredit);
  EXPECT_EQ(CreditsX(), -15);

  hb.input().PressMenu();
  hb.Seconds(0.2);
  EXPECT_TRUE(Director()->uxCredit);
  EXPECT_EQ(CreditsX(), 0);
  hb.input().PressMenu();
  hb.Seconds(0.2);
  EXPECT_FALSE(Director()->uxCredit);
  EXPECT_EQ(CreditsX(), -15);
}

TEST_F(TitleScreen, BackKeyFlushesTheStoreAndQuitsEvenOverTheCredits) {
  Open("TitleScene");
  Click("BtnCredit");
  EXPECT_FALSE(hb.device().QuitRequested());
  // Unlike the settings panel, the credits do not use up the back key: one press quits, with a
  // single flush of the store.
  hb.input().PressBack();
  hb.Frame();
  EXPECT_TRUE(hb.device().QuitRequested());
  EXPECT_EQ(prefs.flushes, 1);
}

TEST_F(TitleScreen, StoreNoticeShowsUntilTheFirstTapAndOnlyOnce) {
  const std::string kept =
      "/home/player/.local/share/gemfall/prefs.sqlite3.damaged-20240131-235959";
  // Set before the title opens, since the notice is put up when the screen is entered.
  TitleManager::SetStoreNotice(kept);
  Open("TitleScene");
  ASSERT_NE(Find("StoreNotice"), nullptr);
  // Every part of the path is on screen, cut into lines that fit.
  std::string shown = Find("StoreNoticeText")->GetComponent<TextRenderer>()->text;
  const size_t at = shown.find("/home");
  ASSERT_NE(at, std::string::npos);
  std::string path = shown.substr(at);
  // The line breaks were put in to make the path fit, so taking them out must give back the exact
  // path.
  std::erase(path, '\n');
  EXPECT_EQ(path, kept);

  // The tap lands on the notice, not on the button under it.
  Click("BtnScenario");
  EXPECT_EQ(rt.screenName(), "TitleScene");
  EXPECT_EQ(Find("StoreNotice"), nullptr);
  // The tap clears the kept text as well as the object, which is why loading the title again shows
  // no notice.
  EXPECT_TRUE(TitleManager::StoreNotice().empty());
  Click("BtnScenario");
  EXPECT_EQ(rt.screenName(), "MapScene");

  Load("TitleScene");
  EXPECT_EQ(Find("StoreNotice"), nullptr);
}

TEST_F(TitleScreen, TitleNeverShowsTheBanner) {
  Load("TitleScene");
  hb.Seconds(1);
  // Checked first so that the next line speaks of a hidden banner and not of a missing one.
  EXPECT_FALSE(AdManager::BannerNull());
  EXPECT_FALSE(BannerShown());
  // A game screen left within its first moments leaves the banner up.
  AdManager::BannerOn();
  Load("TitleScene");
  hb.Frame();
  EXPECT_FALSE(BannerShown());
}

// The credits cover the title: its buttons draw behind the panel's opaque
// face, and those outside the panel do not answer while it is in.
TEST_F(TitleScreen, CreditsCoverTheTitleAndItsButtonsDoNotAnswerUnderThem) {
  Open("TitleScene");
  Click("BtnCredit");
  hb.Seconds(0.3);
  ASSERT_EQ(CreditsX(), 0);
  const Vec3 face = Find("CreditObjectFace")->position();
  // The list is in drawing order, so a higher index is drawn later and covers what came before.
  const auto& items = hb.draws().items();
  int faceAt = -1, playLabel = -1;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const DrawItem& d = items[static_cast<size_t>(i)];
    // The position is compared too, in case another object uses the same picture.
    if (d.picture == "LoadingBack" && d.position.x == face.x && d.position.y == face.y &&
        d.position.z == face.z)
      faceAt = i;
    if (d.kind == DrawItem::Kind::Text && d.text == "Play levels") playLabel = i;
  }
  ASSERT_GE(faceAt, 0);
  ASSERT_GE(playLabel, 0);
  EXPECT_LT(playLabel, faceAt) << "a title button's label draws over the credits";
  EXPECT_GE(items[static_cast<size_t>(faceAt)].color.a, 0.99f);

  // Both reads fall back to 2, so a key that was never stored compares equal unless the tap writes
  // something else.
  const int mode = prefs.GetInt("ConfBgmFx", 2);
  Click("UISoundBtn");
  Click("Quorel");
  EXPECT_EQ(prefs.GetInt("ConfBgmFx", 2), mode);
  EXPECT_TRUE(hb.device().openedUrls().empty());
  EXPECT_TRUE(Director()->uxCredit);
}

}  // namespace
}  // namespace gf
