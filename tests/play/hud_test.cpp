/*
 * Tests GameHud on a headless runtime where the parts it looks up are bare objects with the
 * expected names. A test sets the shared counters, level and mode fields, calls the HUD, then
 * reads back texts, pictures, scales and the backend's records of plays, stops and vibrations. The
 * HUD holds those fields by reference, so changing one changes what its next call shows. Time
 * passes when a test runs the backend, at 30 frames a second, which lets delays be checked to the
 * frame.
 */
#include "play/hud.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/house_ad_service.h"
#include "board/level_info.h"
#include "matching/play_counters.h"
#include "platform/audio_source.h"
#include "platform/headless/headless_backend.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "play/game_statics.h"
#include "store/conf_manager.h"

namespace gf {
namespace {

constexpr const char* kTexts[] = {"UILabelName", "UIValueMove",  "UIValueScore", "UIValueVital",
                                  "UIValueBulb", "UIValueHeart", "UICombo"};
constexpr const char* kPictures[] = {"UIVitalGaugeRight", "UILabelBG", "UINameBG", "UISoundBtn",
                                     "background",        "UIHeart",   "UIBulb"};
constexpr const char* kSounds[] = {
    "AudioTouch",   "AudioBGM0",      "AudioBGM1",   "AudioCrank", "AudioExtraPoint",
    "AudioBlast",   "AudioBuzz",      "AudioFizzle", "AudioShock", "AudioFail",
    "AudioSuccess", "AudioFireworks", "AudioRebirth"};
// Neither x nor y is 1, so a bar set to the bare share of the goal instead of that share times its
// layout length fails: a quarter is 0.625 here, not 0.25.
constexpr Vec3 kBarLayout{2.5f, 1.5f, 1};

// Writes down what the combo gauge and the clouds are told.
class Heard : public ComponentT<Heard> {
 public:
  static void DeclareMessages(MessageTable<Heard>& t) {
    t.On("Action", &Heard::Action);
    t.On("MoveViewPos", &Heard::MoveViewPos);
    t.On("RestorePos", &Heard::RestorePos);
    t.On(kSetViewPos.name, &Heard::SetViewPos);
    t.On(kSetRestoreTime.name, &Heard::SetRestoreTime);
  }
  void Action() { log.push_back("Action"); }
  void MoveViewPos(float t) { log.push_back("MoveViewPos " + std::to_string(t)); }
  void RestorePos() { log.push_back("RestorePos"); }
  // Kept out of the log, so that placing the clouds adds no entry and the combo test can compare a
  // cloud's whole log with the one message it expects.
  void SetViewPos(Vec3 p) { viewPos = p; }
  void SetRestoreTime(float t) { log.push_back("SetRestoreTime " + std::to_string(t)); }
  std::vector<std::string> log;
  // A place no test uses, so a cloud that was never placed can't pass for one that was.
  Vec3 viewPos{-99, -99, -99};
};

// The HUD's parts as the game screen names them, a director object to run
// the routines on, and a store to keep the sound mode and hearts.
class HudTest : public ::testing::Test {
 protected:
  HudTest() : hud(counters, lvl, lvlNo, infinite, lastScore) {
    SetPrefs(&prefs);
    // These statics outlive a test; setting them here keeps a sound mode or track order left by an
    // earlier test from carrying over.
    GameStatics::bgmFx = 2;
    GameStatics::onFX = true;
    GameStatics::bgmOrder = 0;
    director = rt.CreateObject("GameDirector");
    host = director->AddComponent<Component>();
    for (const char* n : kTexts) rt.CreateObject(n)->AddComponent<TextRenderer>();
    // "Layout" marks a picture the HUD has not touched. The bar tests rely on it to tell an end
    // piece left alone from one that was cleared.
    for (const char* n : kPictures)
      rt.CreateObject(n)->AddComponent<SpriteRenderer>()->picture = "Layout";
    for (const char* n : {"UIVital", "UILabelInfinite1", "UILabelInfinite2", "LoadingWnd"})
      rt.CreateObject(n);
    rt.CreateObject("UIVitalGauge")->localScale = kBarLayout;
    // The sound button copies the face of the holder of its mode.
    for (const char* n : {"BTNS_SOUND", "BTNS_FX", "BTNS_MUTE"})
      rt.CreateObject(n)->AddComponent<SpriteRenderer>()->picture = std::string("face ") + n;
    for (const char* n : kSounds) rt.CreateObject(n)->AddComponent<AudioSource>()->clip = n;
    for (const char* n : {GameHud::kGaugeName, GameHud::kCloudLeftName, GameHud::kCloudRightName,
                          GameHud::kCloudDownName, GameHud::kCloudUpName})
      heard[n] = rt.CreateObject(n)->AddComponent<Heard>();
    // The named objects must exist by now, since FindParts is handed the runtime to look them up
    // in.
    hud.SetHost(host);
    hud.FindParts(rt);
    // The tracks last as long as the real ones, so a stop cuts one off.
    backend.audio().clipSeconds = [](std::string_view clip) {
      // 12.75 s falls between two frames and 12.8 s exactly on one, so the music test covers both
      // cases. The other clips last one second.
      return clip == "AudioBGM0" ? 12.75 : clip == "AudioBGM1" ? 12.8 : 1.0;
    };
  }
  // The global pointer refers to a member of this fixture, so it is cleared before that member is
  // destroyed.
  ~HudTest() override { SetPrefs(nullptr); }

  // Follows the order a level needs: the level's numbers first, then the counters worked out from
  // them, then the UI that shows the counters. The mode is not a parameter, so a test sets
  // infinite before the call. A clearType of 0 is a level with the vital goal, 1 a pearl level.
  void Start(int maxMove = 20, int vitalPoint = 1000, int clearType = 0) {
    lvl.maxMove = maxMove;
    lvl.vitalPoint = vitalPoint;
    lvl.clearType = clearType;
    GameHud::ApplyLevelCounters(lvl, counters, infinite);
    hud.InitUI();
  }
  std::string Text(const char* name) { return rt.Find(name)->GetComponent<TextRenderer>()->text; }
  std::string Picture(const char* name) {
    return rt.Find(name)->GetComponent<SpriteRenderer>()->picture;
  }
  bool Shown(const char* name) { return rt.Find(name)->activeSelf(); }
  int Plays(const char* clip) { return backend.audio().PlayCount(clip); }
  int Vibrations() { return static_cast<int>(backend.device().vibrations().size()); }
  // Returns the frames in which the clip started, in order, so that a test can compare the whole
  // list and catch an extra play as well as a late one.
  std::vector<uint64_t> PlayFrames(const char* clip) {
    std::vector<uint64_t> frames;
    for (const auto& p : backend.audio().plays())
      if (p.clip == clip) frames.push_back(p.frame);
    return frames;
  }
  // Looks at the stops since the last ClearRecords, so a test clears the records just before the
  // call whose stops it wants to see.
  bool Stopped(const char* clip) {
    for (const auto& s : backend.audio().stops())
      if (s.clip == clip) return true;
    return false;
  }

  MemoryPrefStore prefs;
  Runtime rt;
  HeadlessBackend backend{rt};
  PlayCounters counters;
  LevelInfo lvl;
  int lvlNo = 7;
  bool infinite = false;
  int lastScore = 0;
  Object* director = nullptr;
  Component* host = nullptr;
  std::map<std::string, Heard*> heard;
  // Declared after the fields its constructor takes by reference: they are built before it and
  // destroyed after it.
  GameHud hud;
};

TEST_F(HudTest, SoundModeGatesMusicEffectsAndVibration) {
  struct Case {
    int stored;
    bool music, effects;
    const char* face;
  };
  // A mode out of range is mute.
  const Case cases[] = {{2, true, true, "face BTNS_SOUND"},
                        {1, false, true, "face BTNS_FX"},
                        {0, false, false, "face BTNS_MUTE"},
                        {7, false, false, "face BTNS_MUTE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored mode " + std::to_string(c.stored));
    // Music still running from the case before is ended before the records are cleared, so a track
    // found below was started by this case's Start.
    hud.audio.StopBGM();
    backend.audio().ClearRecords();
    // The audio records are cleared for each case but the device's list of vibrations keeps
    // growing, so the count before the case is taken off at the end.
    const size_t vibrations = backend.device().vibrations().size();
    prefs.SetInt(ConfManager::kKeyBgmFx, c.stored);
    Start();
    backend.Frame();
    hud.PlayPop();
    hud.audio.PlayBuzz();
    hud.audio.PlayShock();
    EXPECT_EQ(Plays("AudioBGM0") + Plays("AudioBGM1") > 0, c.music);
    EXPECT_EQ(Plays("AudioCrank"), c.effects ? 1 : 0);
    EXPECT_EQ(Plays("AudioBuzz"), c.effects ? 1 : 0);
    EXPECT_EQ(Plays("AudioShock"), c.effects ? 1 : 0);
    // The three effects above give two vibrations between them when effects are on, and none in a
    // mode without effects.
    EXPECT_EQ(backend.device().vibrations().size() - vibrations, c.effects ? 2u : 0u);
    EXPECT_EQ(Picture("UISoundBtn"), c.face);
    // A revive is heard whatever the mode.
    hud.audio.PlayRebirth();
    EXPECT_EQ(Plays("AudioRebirth"), 1);
  }
}

TEST_F(HudTest, SoundButtonCyclesAndSoundsThePressWhenEffectsPlay) {
  struct Case {
    int from, to;
    bool touch;
  };
  // The press sounds according to the mode stepped into, not the one left: 2 to 1 is heard because
  // mode 1 plays effects, 1 to 0 is silent. An out-of-range 7 steps to 2, just as 0 does.
  const Case cases[] = {{2, 1, true}, {1, 0, false}, {0, 2, true}, {7, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from));
    hud.audio.StopBGM();
    prefs.SetInt(ConfManager::kKeyBgmFx, c.from);
    hud.audio.UpdateConfSound();
    // Applying a stored mode of 2 has just started the first track. Without this clearing, that
    // play would be counted as one made by the button.
    backend.audio().ClearRecords();
    hud.audio.OnSound();
    EXPECT_EQ(prefs.GetInt(ConfManager::kKeyBgmFx, -1), c.to);
    EXPECT_EQ(Plays("AudioTouch"), c.touch ? 1 : 0);
    // Only a step into mode 2 starts the music, from its first track.
    EXPECT_EQ(Plays("AudioBGM0"), c.to == 2 ? 1 : 0);
    // Leaving mode 2 is the one step here with music to cut off, so the other cases must record no
    // stop.
    EXPECT_EQ(Stopped("AudioBGM0"), c.from == 2);
  }
}

// The tracks take turns for as long as the music is on. The 40 seconds are 1200 frames; the fourth
// start comes at 383 + 384 + 383 = 1150 and the fifth would come at 1534, so the two lists below
// are complete.
TEST_F(HudTest, MusicAlternatesTracksAndRestartsAtTheFirst) {
  prefs.SetInt(ConfManager::kKeyBgmFx, 2);
  backend.Frame();
  const uint64_t start = rt.clock.frame;
  hud.audio.UpdateConfSound();
  backend.Seconds(40);
  // 12.75 s is 382.5 frames, so the second track starts in frame 383; 12.8 s
  // is 384 frames to the dot.
  EXPECT_EQ(PlayFrames("AudioBGM0"), (std::vector<uint64_t>{start, start + 383 + 384}));
  EXPECT_EQ(PlayFrames("AudioBGM1"), (std::vector<uint64_t>{start + 383, start + 383 + 384 + 383}));

  // Applying mode 2 again in the middle of the second track starts over.
  backend.audio().ClearRecords();
  hud.audio.UpdateConfSound();
  EXPECT_TRUE(Stopped("AudioBGM1"));
  EXPECT_EQ(PlayFrames("AudioBGM0"), (std::vector<uint64_t>{rt.clock.frame}));
  // 12 s is 360 frames, short of the 383 the restarted first track needs, so the second must not
  // have been heard yet.
  backend.Seconds(12);
  EXPECT_EQ(Plays("AudioBGM1"), 0);

  hud.audio.StopBGM();
  backend.audio().ClearRecords();
  // Longer than either track, so a loop that survived StopBGM would have started another one by
  // now.
  backend.Seconds(30);
  EXPECT_TRUE(backend.audio().plays().empty());
}

TEST_F(HudTest, InitUIShowsWhatTheModeUses) {
  struct Case {
    bool infinite;
    int clearType;
    const char* label;
    std::set<std::string> hidden;
  };
  const Case cases[] = {
      {false, 0, "LVL: 7", {"UIBulb", "UIValueBulb", "UILabelInfinite1", "UILabelInfinite2"}},
      {false, 1, "LVL: 7", {"UIVital", "UIValueVital", "UILabelInfinite1", "UILabelInfinite2"}},
      {true, 0, "    : 7", {"UIHeart", "UIValueHeart", "UIBulb", "UIValueBulb"}},
  };
  const char* parts[] = {"UIHeart", "UIValueHeart", "UIBulb",           "UIValueBulb",
                         "UIVital", "UIValueVital", "UILabelInfinite1", "UILabelInfinite2"};
  prefs.SetInt(ConfManager::kKeyHeart, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // InitUI runs once per case on the same objects. Showing them all first keeps a part hidden by
    // one case from passing as hidden by the next.
    for (const char* p : parts) rt.Find(p)->SetActive(true);
    infinite = c.infinite;
    Start(20, 1000, c.clearType);
    EXPECT_EQ(Text("UILabelName"), c.label);
    EXPECT_EQ(Text("UIValueHeart"), "4");
    // Checks both ways: the listed parts must be hidden and all the others in parts must still be
    // shown.
    for (const char* p : parts) EXPECT_EQ(Shown(p), !c.hidden.count(p)) << p;
  }
}

// Each source field gets a number of its own, so a text filled from the wrong one shows. In
// infinite play the goal text takes lastScore, 9000, instead of statVitalPoint, 800; a pearl level
// writes statBulbCount over lvl.vitalPoint, which gives (4/10).
TEST_F(HudTest, TextsFollowTheModeAndTheGoal) {
  struct Case {
    bool infinite;
    int clearType;
    const char* moves;
    const char* vital;
    const char* bulb;
  };
  // Infinite play counts the moves up and shows the best run as its goal; a
  // pearl level shows the pearls and leaves the goal text alone.
  const Case cases[] = {
      {true, 0, "3", "9000", "-"}, {false, 0, "12", "800", "-"}, {false, 1, "12", "-", "(4/10)"}};
  for (const Case& c : cases) {
    // The dash stands for a text the HUD left alone, which is what the cases expect of the goal
    // their mode doesn't use.
    SCOPED_TRACE(c.moves);
    for (const char* t : {"UIValueMove", "UIValueVital", "UIValueBulb"})
      rt.Find(t)->GetComponent<TextRenderer>()->text = "-";
    infinite = c.infinite;
    lastScore = 9000;
    lvl.clearType = c.clearType;
    lvl.vitalPoint = 10;
    counters = {};
    counters.moves = 3;
    counters.moveRemains = 12;
    counters.statScore = 4500;
    counters.statVitalPoint = 800;
    counters.statBulbCount = 4;
    hud.DisplayInfo();
    EXPECT_EQ(Text("UIValueScore"), "4500");
    EXPECT_EQ(Text("UIValueMove"), c.moves);
    EXPECT_EQ(Text("UIValueVital"), c.vital);
    EXPECT_EQ(Text("UIValueBulb"), c.bulb);
  }
}

TEST_F(HudTest, PearlLevelStartsAtNoneOfItsGoalAndKeepsTheBar) {
  Start(15, 10, 1);
  EXPECT_EQ(Text("UIValueBulb"), "(0/10)");
  EXPECT_EQ(Text("UIValueMove"), "15");
  EXPECT_EQ(rt.Find("UIVitalGauge")->localScale, kBarLayout);
  // In a vital level this would empty the bar and clear its end piece. A pearl level has no use
  // for the bar, so both must stay as laid out.
  counters.statVitalPoint = 0;
  hud.UpdateVitalBar();
  EXPECT_EQ(rt.Find("UIVitalGauge")->localScale, kBarLayout);
  EXPECT_EQ(Picture("UIVitalGaugeRight"), "Layout");
}

TEST_F(HudTest, VitalBarShrinksWithTheGoalAndLosesItsEndWhenReached) {
  Start(20, 1000, 0);
  Object* bar = rt.Find("UIVitalGauge");
  EXPECT_EQ(bar->localScale, kBarLayout);
  counters.statVitalPoint = 250;
  hud.UpdateVitalBar();
  // 250 of 1000 is a quarter of the layout's 2.5, so x becomes 0.625 while y keeps its 1.5.
  EXPECT_FLOAT_EQ(bar->localScale.x, 0.25f * kBarLayout.x);
  EXPECT_FLOAT_EQ(bar->localScale.y, kBarLayout.y);
  EXPECT_EQ(Picture("UIVitalGaugeRight"), "Layout");

  counters.statVitalPoint = 0;
  hud.UpdateVitalBar();
  EXPECT_FLOAT_EQ(bar->localScale.x, 0);
  EXPECT_EQ(Picture("UIVitalGaugeRight"), "");

  // A second set-up (the bar is empty now) keeps the layout length as full.
  counters.statVitalPoint = 1000;
  hud.InitUI();
  EXPECT_FLOAT_EQ(bar->localScale.x, kBarLayout.x);
}

// The 1000 passed to Start is overridden: in infinite mode ApplyLevelCounters writes 330 both to
// the counter and to the level's goal. The two have to agree, as 330 of 330 is what makes the bar
// start full. An empty bar here keeps its end piece, unlike in a vital level.
TEST_F(HudTest, InfiniteBarStartsFullAndKeepsItsEnd) {
  infinite = true;
  Start(20, 1000, 0);
  EXPECT_EQ(counters.statVitalPoint, 330);
  EXPECT_EQ(counters.moveRemains, 999);
  EXPECT_EQ(lvl.vitalPoint, 330);
  EXPECT_EQ(rt.Find("UIVitalGauge")->localScale, kBarLayout);
  counters.statVitalPoint = 0;
  hud.UpdateVitalBar();
  EXPECT_EQ(Picture("UIVitalGaugeRight"), "Layout");
}

TEST_F(HudTest, ComboReachesTheGaugeAndTheCloudsAtTheirEdges) {
  // The arguments are the low and the high corner of the view. Each cloud takes one coordinate
  // from them, left and down from the low corner, right and up from the high one; its other axis
  // is 0 and its depth -3, whatever the corners' own depth.
  hud.PlaceClouds({0.2f, -1.4f, -10}, {6.8f, 10.4f, -10});
  EXPECT_EQ(heard[GameHud::kCloudLeftName]->viewPos, (Vec3{0.2f, 0, -3}));
  EXPECT_EQ(heard[GameHud::kCloudRightName]->viewPos, (Vec3{6.8f, 0, -3}));
  EXPECT_EQ(heard[GameHud::kCloudDownName]->viewPos, (Vec3{0, -1.4f, -3}));
  EXPECT_EQ(heard[GameHud::kCloudUpName]->viewPos, (Vec3{0, 10.4f, -3}));

  hud.SetComboTime(2.5f);
  hud.ShowCombo(3);
  EXPECT_EQ(Text("UICombo"), "3");
  // The order matters: the gauge must know its time before Action. The clouds get the same 2.5
  // with their move.
  EXPECT_EQ(heard[GameHud::kGaugeName]->log,
            (std::vector<std::string>{"SetRestoreTime " + std::to_string(2.5f), "Action"}));
  for (const char* cloud : {GameHud::kCloudLeftName, GameHud::kCloudRightName,
                            GameHud::kCloudDownName, GameHud::kCloudUpName})
    EXPECT_EQ(heard[cloud]->log, (std::vector<std::string>{"MoveViewPos " + std::to_string(2.5f)}));
  hud.RestoreClouds();
  EXPECT_EQ(heard[GameHud::kCloudUpName]->log.back(), "RestorePos");
}

class HudFxTest : public HudTest {
 protected:
  // AdManager's state is static, so it is shut down before and after each test. The banner is
  // loaded and switched on here, since the test needs one that can go away.
  HudFxTest() {
    AdManager::Shutdown();
    AdManager::SetService(&AdManager::HouseService());
    AdManager::HouseService().SetAvailable(true);
    AdManager::BannerReload();
    AdManager::BannerOn();
    for (const char* name : {GameHud::kIceHitTemplate, GameHud::kBlindTemplate})
      rt.RegisterTemplate(name, [this, name](Runtime& r) {
        // The frame is kept with the name so that the delay between an ice hit and its cover can
        // be counted.
        made.push_back({name, r.clock.frame});
        return r.CreateObject(name);
      });
    hud.blindAnims = &blinds;
  }
  ~HudFxTest() override { AdManager::Shutdown(); }
  bool BannerShown() const { return AdManager::bannerView && AdManager::bannerView->IsVisible(); }

  std::vector<std::pair<std::string, uint64_t>> made;
  std::vector<Object*> blinds;
};

// RevealBoard starts everything, and the test then walks along its time line: the banner is still
// there at 1.4 s and gone at 1.6 s, and by 3.1 s all five covers lie on the board.
TEST_F(HudFxTest, BannerGoesAfterOneAndAHalfSecondsAndCoversAppearAfterTheirIce) {
  Rng().Seed(11);
  lvl.countBlind = 5;
  hud.RevealBoard();
  backend.Seconds(1.4);
  EXPECT_TRUE(BannerShown());
  backend.Seconds(0.2);
  EXPECT_FALSE(BannerShown());
  EXPECT_FALSE(AdManager::BannerNull());  // a fresh one, hidden

  backend.Seconds(1.5);
  ASSERT_EQ(blinds.size(), 5u);
  std::set<std::pair<float, float>> spots;
  for (Object* b : blinds) {
    const Vec3 p = b->position();
    EXPECT_GE(p.x, 2);
    EXPECT_LE(p.x, 5);
    EXPECT_GE(p.y, 2);
    EXPECT_LE(p.y, 6);
    EXPECT_EQ(p.z, GameHud::kBlindDepth);
    spots.insert({p.x, p.y});
  }
  EXPECT_EQ(spots.size(), 5u);
  ASSERT_EQ(made.size(), 10u);
  // All five ice hits come before the first cover, so entry i and entry 5 + i belong together: the
  // cover at 5 follows the ice at 0.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(made[i].first, GameHud::kIceHitTemplate);
    EXPECT_EQ(made[5 + i].first, GameHud::kBlindTemplate);
    EXPECT_EQ(made[5 + i].second - made[i].second, 15u);  // half a second
  }
}

// Covers may lie on columns 2 to 5 and rows 2 to 6, which makes 4 x 5 = 20 spots. Asking for all
// 20 leaves no room for a repeat, so one duplicate under any of the seeds makes the set smaller;
// asking for 25 gives the 20 there are.
TEST(HudBlindSpots, NeverTwiceOnOneSpotAndNoMoreThanThereAre) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Rng().Seed(seed);
    const auto spots = GameHud::PickBlindPositions(20);
    std::set<std::pair<float, float>> distinct;
    for (const Vec3& p : spots) distinct.insert({p.x, p.y});
    EXPECT_EQ(distinct.size(), 20u) << "seed " << seed;
  }
  EXPECT_EQ(GameHud::PickBlindPositions(25).size(), 20u);
  EXPECT_TRUE(GameHud::PickBlindPositions(0).empty());
}

}  // namespace
}  // namespace gf
