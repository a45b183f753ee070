/*
 * Loads the game screen headless and checks what play relies on: objects found by name, touch
 * areas, room on screen, drawing depth and text size. Load picks the level and builds the screen,
 * PlayUntilReady runs frames until the board takes touches, and the tests then project objects to
 * pixels or cast rays at them. The level choice, the preferences and the ad manager are global, so
 * the fixture cleans them up after each test. A smaller z is nearer to the viewer.
 */
#include "screens/game_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/pref_store.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "play/game_manager.h"
#include "play/normal_btn_action.h"
#include "screens/cloud_action.h"
#include "screens/gauge_bar_action.h"

namespace gf {
namespace {

// What a name must carry besides existing. Object asks for nothing more; each other kind stands
// for the components its users fetch from it.
enum class Kind { Object, Text, Picture, Sound, Button };

struct Named {
  const char* name;
  Kind kind;
};

// Everything the director, the HUD, the menus, the level end and the panel
// actors look up by name on this screen.
const Named kLookedUp[] = {
    {"GameDirector", Kind::Object},   {"HitObject", Kind::Object},
    {"RootObject", Kind::Object},     {"UIGroup", Kind::Object},
    {"MenuObject", Kind::Object},     {"RestoreObject", Kind::Object},
    {"HelpObject", Kind::Object},     {"ResultObject", Kind::Object},
    {"LoadingWnd", Kind::Picture},    {"Spinner", Kind::Picture},
    {"PopupMarathon", Kind::Button},  {"background", Kind::Picture},
    {"UILabelName", Kind::Text},      {"UIValueMove", Kind::Text},
    {"UIValueScore", Kind::Text},     {"UIValueHeart", Kind::Text},
    {"UIValueVital", Kind::Text},     {"UIValueBulb", Kind::Text},
    {"UICombo", Kind::Text},          {"UILabelResult", Kind::Text},
    {"UIRScoreValue", Kind::Text},    {"UIRBestValue", Kind::Text},
    {"UILabelInfinite1", Kind::Text}, {"UILabelInfinite2", Kind::Text},
    {"UIVitalGauge", Kind::Object},   {"UIVitalGaugeRight", Kind::Picture},
    {"UILabelBG", Kind::Picture},     {"UINameBG", Kind::Picture},
    {"UIRBattery", Kind::Picture},    {"UIHeart", Kind::Picture},
    {"UIBulb", Kind::Picture},        {"UIVital", Kind::Picture},
    {"UIHelp1", Kind::Object},        {"UIHelp2", Kind::Object},
    {"UIHelp3", Kind::Object},        {"ComboGauge", Kind::Object},
    {"CloudLeft", Kind::Object},      {"CloudRight", Kind::Object},
    {"CloudDown", Kind::Object},      {"CloudUp", Kind::Object},
    {"UIMenuBtn", Kind::Button},      {"UIMenuCancel", Kind::Button},
    {"UIHelpBtn", Kind::Button},      {"UISoundBtn", Kind::Button},
    {"UIRestoreBtn", Kind::Button},   {"UIRRestoreBtn", Kind::Button},
    {"UIExitBtn", Kind::Button},      {"UIRExitBtn", Kind::Button},
    {"UIRNextBtn", Kind::Button},     {"UIReqHeartBtn", Kind::Button},
    {"Battery1", Kind::Picture},      {"Battery5", Kind::Picture},
    {"BTNR_NEXT", Kind::Picture},     {"BTNR_HEART", Kind::Picture},
    {"BTNS_SOUND", Kind::Picture},    {"BTNS_FX", Kind::Picture},
    {"BTNS_MUTE", Kind::Picture},     {"SelectCircle", Kind::Picture},
    {"HazardCircle", Kind::Picture},  {"AudioTouch", Kind::Sound},
    {"AudioBGM0", Kind::Sound},       {"AudioBGM1", Kind::Sound},
    {"AudioCrank", Kind::Sound},      {"AudioExtraPoint", Kind::Sound},
    {"AudioBlast", Kind::Sound},      {"AudioBuzz", Kind::Sound},
    {"AudioFizzle", Kind::Sound},     {"AudioShock", Kind::Sound},
    {"AudioFail", Kind::Sound},       {"AudioSuccess", Kind::Sound},
    {"AudioFireworks", Kind::Sound},  {"AudioRebirth", Kind::Sound},
};

// These are made by name during play instead of being laid out on the screen, so they are checked
// by making one of each.
const char* kTemplates[] = {"Gem",          "Essence",        "BurstBallEffect", "PointAnim",
                            "SmokeAnim",    "CWaveAnim",      "LevelReady",      "LevelEnd",
                            "MsgEvt",       "Blind",          "IceHit",          "FireworksBlue",
                            "FireworksRed", "FireworksGreen", "MagicPoof",       "HeartPickUp"};

// Corners in ascending order; with x0 above x1 both tests would give wrong answers. Overlaps is
// strict, so rectangles that merely share an edge do not overlap, while Inside accepts a shared
// edge.
struct Rect {
  float x0, y0, x1, y1;
  bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(const Rect& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

// The game screen at 540 x 960 over a store of its own.
class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest() {
    SetPrefs(&prefs);
    // Ends any ad manager left by an earlier test; the log counts restart as well, so that errors
    // counted later belong to this test.
    AdManager::Shutdown();
    Log::ResetCounts();
  }
  ~GameSceneTest() override {
    GameStatics::lvlNo = 1;
    GameStatics::infiniteMode = false;
    AdManager::Shutdown();
    // The store is a member and dies right after this body, so the global pointer is cleared
    // first.
    SetPrefs(nullptr);
  }

  void Load(int level, bool infinite = false) {
    GameStatics::lvlNo = level;
    GameStatics::infiniteMode = infinite;
    RegisterGameScene(rt);
    // A failed ASSERT leaves only this helper, not the calling test. The level choice above must
    // come first, since the screen is built for it.
    ASSERT_TRUE(rt.LoadScreenNow(kGameScene));
    gm = rt.Find("GameDirector")->GetComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
  }
  // Until the loading window has gone and the board takes touches.
  bool PlayUntilReady() {
    // Both conditions are needed, because input state alone does not tell whether the loading
    // window still covers the board. The limit is 300 frames, 10 s at 30 frames a second.
    return backend.RunUntil(
        [&] { return !rt.Find("LoadingWnd") && gm->inputStat == IN_STAT::READY; }, 30 * 10);
  }

  Vec2 Screen(Vec3 world) const { return rt.camera.WorldToScreenPoint(world); }
  Rect ScreenRect(Vec3 centre, Vec2 size) const {
    // Screen y grows upwards like world y, so the lower left and upper right corners keep their
    // order after projection.
    const Vec2 a = Screen(centre - Vec3{size.x / 2, size.y / 2, 0});
    const Vec2 b = Screen(centre + Vec3{size.x / 2, size.y / 2, 0});
    return {a.x, a.y, b.x, b.y};
  }
  // Shares its name with the Board class. Board::IdxToPos further down still reaches the class,
  // because a name in front of :: is looked up without regard to functions.
  Rect Board() const {
    const Vec2 lo = GameSceneLayout::kBoardMin, hi = GameSceneLayout::kBoardMax;
    return ScreenRect({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0}, hi - lo);
  }
  Object* HitAt(Vec3 world) const {
    RaycastHit hit = Physics::Raycast(rt, Screen(world));
    return hit.object;
  }
  std::string HitNameAt(Vec3 world) const {
    Object* o = HitAt(world);
    // A ray that meets nothing gives a null object; the placeholder name keeps comparisons and
    // failure messages usable.
    return o ? o->name() : std::string("nothing");
  }

  // Every drawn picture and text under `root`, in screen pixels. Texts are
  // measured at 0.6 line heights a character, about what a digit of the
  // game's font takes.
  void ForEachDrawn(const Object& root, const std::function<void(const Object&, Rect)>& fn) const {
    // Held in a std::function and captured by reference so that the lambda can call itself for the
    // children.
    std::function<void(const Object&)> walk = [&](const Object& o) {
      // An inactive object hides its whole subtree, so its children are not visited either.
      if (!o.activeSelf()) return;
      const Vec3 s = o.lossyScale();
      // A mirrored picture has a negative scale; without the absolute value its corners would
      // trade places and Overlaps could miss it.
      if (auto* sp = o.GetComponent<SpriteRenderer>(); sp && sp->visible && !sp->picture.empty())
        fn(o, ScreenRect(o.position(), {sp->size.x * std::fabs(s.x), sp->size.y * std::fabs(s.y)}));
      if (auto* t = o.GetComponent<TextRenderer>(); t && t->visible && !t->text.empty()) {
        // Counting starts at one line, as the last line has no break after it. "AB\nCDE" gives 2
        // lines and a longest run of 3.
        size_t lines = 1, longest = 0, run = 0;
        for (char ch : t->text) {
          if (ch == '\n') {
            ++lines;
            run = 0;
          } else {
            longest = std::max(longest, ++run);
          }
        }
        // The first line's middle is on the object; the others go down.
        const float line = t->lineHeight * s.y, w = 0.6f * line * static_cast<float>(longest);
        // With a line height of 1, "AB\nCDE" measures 1.8 wide (0.6 * 3) and 2 high.
        const float h = line * static_cast<float>(lines);
        // Left-aligned text begins at the object and right-aligned text ends there, so the middle
        // of the block lies half a width to one side.
        const float shift = t->align == TextAlign::Left    ? w / 2
                            : t->align == TextAlign::Right ? -w / 2
                                                           : 0;
        // The centre drops by half of the extra height: for two lines of height 1, (1 - 2) / 2 =
        // -0.5.
        fn(o, ScreenRect(o.position() + Vec3{shift, (line - h) / 2, 0}, {w, h}));
      }
      for (const auto& c : o.children()) walk(*c);
    };
    walk(root);
  }

  // The order of these members matters: the backend is built on the runtime, and the store is
  // destroyed after both.
  MemoryPrefStore prefs;
  Runtime rt;
  HeadlessBackend backend{rt, 540, 960};
  GameManager* gm = nullptr;
};

TEST_F(GameSceneTest, EverythingLookedUpByNameIsThere) {
  Load(12);
  for (const Named& n : kLookedUp) {
    // Adds the name to any failure below, since the component checks do not print it themselves.
    SCOPED_TRACE(n.name);
    Object* o = rt.Find(n.name);
    ASSERT_NE(o, nullptr);
    switch (n.kind) {
      case Kind::Object:
        break;
      case Kind::Text:
        EXPECT_NE(o->GetComponent<TextRenderer>(), nullptr);
        break;
      case Kind::Picture:
        EXPECT_NE(o->GetComponent<SpriteRenderer>(), nullptr);
        break;
      case Kind::Sound:
        ASSERT_NE(o->GetComponent<AudioSource>(), nullptr);
        // A sound object and its clip share one name.
        EXPECT_EQ(o->GetComponent<AudioSource>()->clip, n.name);
        break;
      case Kind::Button:
        // A button needs all three: a collider for the ray to hit, the action component to take
        // the tap, and an action that can be looked up under the button's name.
        EXPECT_NE(o->GetComponent<Collider>(), nullptr);
        EXPECT_NE(o->GetComponent<NormalBtnAction>(), nullptr);
        EXPECT_NE(NormalBtnAction::Lookup(n.name), nullptr);
        break;
    }
  }
  for (const char* t : kTemplates) EXPECT_NE(rt.Instantiate(t, {-5, -5, 0}), nullptr) << t;
}

TEST_F(GameSceneTest, ThePreparedLevelFindsEveryPartItNeeds) {
  Load(12);
  ASSERT_TRUE(PlayUntilReady());
  // Covers loading and preparation together, because the count was reset when the fixture was
  // built.
  EXPECT_EQ(Log::ErrorCount(), 0);
  EXPECT_EQ(gm->animStat, ANIM_STAT::LVLREADY);
  EXPECT_EQ(rt.stats.badArguments, 0u);

  // The clouds took their places on the fitted camera's edges.
  const float z = BoardConst::layerUI;
  // Exact equality is meant: each cloud takes its edge coordinate from the camera's corner values
  // as they are.
  EXPECT_EQ(rt.Find("CloudLeft")->GetComponent<CloudAction>()->viewPos.x, gm->camLeftDown.x);
  EXPECT_EQ(rt.Find("CloudRight")->GetComponent<CloudAction>()->viewPos.x, gm->camRightUp.x);
  EXPECT_EQ(rt.Find("CloudDown")->GetComponent<CloudAction>()->viewPos.y, gm->camLeftDown.y);
  // 3.5 is the middle of the board, which spans 0.5 to 6.5 across.
  EXPECT_EQ(rt.Find("CloudUp")->GetComponent<CloudAction>()->viewPos,
            (Vec3{3.5f, gm->camRightUp.y, z}));
  // The time set on the HUD must arrive in the gauge, which shows that the HUD has found it.
  gm->hud.SetComboTime(2.2f);
  EXPECT_FLOAT_EQ(rt.Find("ComboGauge")->GetComponent<GaugeBarAction>()->restoreTime, 2.2f);
}

TEST_F(GameSceneTest, TheBoardIsOneTouchPlaneAndTheThumbButtonsAnswerTheirNames) {
  Load(12);
  ASSERT_TRUE(PlayUntilReady());
  auto* plane = rt.Find("HitObject")->GetComponent<Collider>();
  const Bounds b = plane->WorldBounds();
  // Cells are one unit wide and centred on whole numbers, 1 to 6 across and 1 to 7 up, so the
  // outer edges lie half a unit beyond.
  EXPECT_FLOAT_EQ(b.min.x, 0.5f);
  EXPECT_FLOAT_EQ(b.min.y, 0.5f);
  EXPECT_FLOAT_EQ(b.max.x, 6.5f);
  EXPECT_FLOAT_EQ(b.max.y, 7.5f);
  // Starts just inside the corner and steps by half a cell, which tests four points in each cell.
  // A gem or decoration with a collider of its own would show up here.
  for (float x = 0.55f; x < 6.5f; x += 0.5f)
    for (float y = 0.55f; y < 7.5f; y += 0.5f)
      ASSERT_EQ(HitNameAt({x, y, 0}), "HitObject") << x << ", " << y;
  // One point a tenth of a unit beyond each of the four edges.
  for (Vec3 outside :
       {Vec3{3.5f, 0.4f, 0}, Vec3{3.5f, 7.6f, 0}, Vec3{0.4f, 4, 0}, Vec3{6.6f, 4, 0}})
    EXPECT_NE(HitNameAt(outside), "HitObject") << outside.x << ", " << outside.y;
  // The ray goes through the button's centre, so anything lying in front of it would answer
  // instead.
  for (const char* button : {"UIMenuBtn", "UIHelpBtn", "UISoundBtn", "UIReqHeartBtn"})
    EXPECT_EQ(HitNameAt(rt.Find(button)->position()), button);
}

TEST_F(GameSceneTest, AShownPanelTakesEveryTapOverTheBoard) {
  Load(12);
  ASSERT_TRUE(PlayUntilReady());
  struct Case {
    const char* panel;
    std::vector<const char*> buttons;
  };
  const Case cases[] = {{"MenuObject", {"UIMenuCancel", "UIRestoreBtn", "UIExitBtn"}},
                        {"ResultObject", {"UIRRestoreBtn", "UIRExitBtn", "UIRNextBtn"}},
                        {"HelpObject", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    Object* panel = rt.Find(c.panel);
    // Out of view until called.
    ForEachDrawn(*panel, [&](const Object& o, Rect r) {
      // The rectangle is the whole screen in pixels. A parked panel that still showed a strip
      // would fail here.
      EXPECT_FALSE(r.Overlaps({0, 0, 540, 960})) << o.name();
    });
    SendMessage(panel, "WarpRestore");
    // Gives the panel time to slide in; its buttons are looked up where they stand afterwards.
    backend.Seconds(0.3);
    for (float x = 1; x < 6.5f; x += 0.5f)
      for (float y = 1.5f; y < 7; y += 0.5f) {
        // Something has to be hit at each point, and it must not be the board: a gap in the panel
        // would let a tap through to the gems.
        Object* hit = HitAt({x, y, 0});
        ASSERT_NE(hit, nullptr);
        ASSERT_NE(hit->name(), "HitObject") << x << ", " << y;
      }
    for (const char* button : c.buttons) EXPECT_EQ(HitNameAt(rt.Find(button)->position()), button);
    // Sent away again, or this panel would still be there to answer the taps meant for the next
    // one.
    SendMessage(panel, "WarpLeft");
    backend.Seconds(0.3);
  }
}

TEST_F(GameSceneTest, HudClearsTheBoardAndStaysOnScreenAtNineBySixteen) {
  struct Case {
    int level;
    bool infinite;
  };
  // A points level, a pearls level and the marathon.
  for (const Case& c : {Case{12, false}, Case{21, false}, Case{1, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.infinite ? " marathon" : ""));
    // Each case loads the screen afresh, which also renews gm for the wait that follows.
    Load(c.level, c.infinite);
    ASSERT_TRUE(PlayUntilReady());
    // Measured only once the level is ready, because preparing it fits the camera and the pixel
    // positions depend on that.
    const Rect board = Board(), screen{0, 0, 540, 960};
    int drawn = 0;
    ForEachDrawn(*rt.Find("UIGroup"), [&](const Object& o, Rect r) {
      ++drawn;
      EXPECT_FALSE(r.Overlaps(board)) << o.name();
      // The bars behind the rows run off the screen's edges on purpose.
      const bool backdrop =
          o.name().rfind("UITopBar", 0) == 0 || o.name().rfind("UIBottomBar", 0) == 0;
      EXPECT_TRUE(backdrop || r.Inside(screen))
          << o.name() << " " << r.x0 << ".." << r.x1 << ", " << r.y0 << ".." << r.y1;
    });
    // Guards against an empty pass: with an inactive or missing group content, none of the checks
    // above would run.
    EXPECT_GT(drawn, 15);
  }
}

// The HUD lies behind the banners made at the UI centre; every panel lies in
// front of all of the board and the HUD: the banners, the point labels as
// they rise (from layerPoint half a unit on) and the fireworks (at -5).
TEST_F(GameSceneTest, TheHudShowsBehindTheBannersAndEveryPanelInFrontOfThemAll) {
  Load(12);
  struct Part {
    const char* name;
    // Depth limits, both exclusive. Nearest is the smaller number, as z falls towards the viewer.
    float nearest, farthest;
  };
  for (const Part part : {Part{"UIGroup", BoardConst::uiCenter.z, 0},
                          Part{"MenuObject", -10, -5}, Part{"HelpObject", -10, -5},
                          Part{"ResultObject", -10, -5}, Part{"RestoreObject", -10, -5}}) {
    SCOPED_TRACE(part.name);
    int drawn = 0;
    ForEachDrawn(*rt.Find(part.name), [&](const Object& o, Rect) {
      ++drawn;
      // Checked on each drawn child, not on the group, since a child can have a depth offset of
      // its own.
      EXPECT_GT(o.position().z, part.nearest) << o.name();
      EXPECT_LT(o.position().z, part.farthest) << o.name();
    });
    EXPECT_GT(drawn, 3);
  }
}

// The combo glow at the screen's edges shows behind the gems and the HUD,
// over the board's cells only.
TEST_F(GameSceneTest, TheComboGlowLiesBehindTheGemsAndTheHud) {
  Load(12);
  const float gems = Board::IdxToPos(0, 0, 0).z;  // where every gem stands
  for (const char* cloud : {GameHud::kCloudLeftName, GameHud::kCloudRightName,
                            GameHud::kCloudDownName, GameHud::kCloudUpName}) {
    SCOPED_TRACE(cloud);
    int drawn = 0;
    ForEachDrawn(*rt.Find(cloud), [&](const Object& o, Rect) {
      ++drawn;
      // The glow has to fit between two depths: a larger z than the gems puts it behind them, a
      // smaller z than the board keeps it in front of the cells.
      EXPECT_GT(o.position().z, gems) << o.name() << " covers the gems";
      EXPECT_LT(o.position().z, GameSceneLayout::kBoardZ) << o.name() << " is behind the cells";
    });
    EXPECT_GT(drawn, 0);
  }
}

TEST_F(GameSceneTest, EveryTextIsAtLeastSixteenPixelsHigh) {
  Load(12);
  const float ppu = rt.camera.pixelsPerUnit();
  int texts = 0;
  rt.ForEachObject([&](Object& o) {
    if (auto* t = o.GetComponent<TextRenderer>()) {
      ++texts;
      // Line height times scale is in world units, and the camera factor turns it into pixels:
      // 0.25 units at 64 pixels a unit would be exactly 16.
      EXPECT_GE(t->lineHeight * o.lossyScale().y * ppu, 16) << o.name();
    }
  });
  // Makes sure the walk really met the screen's texts.
  EXPECT_GT(texts, 30);
}

}  // namespace
}  // namespace gf
