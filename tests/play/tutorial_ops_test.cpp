/*
 * Runs the tutorial level on the real game screen, from loading through the fill and the finger's
 * demonstration to the moment input opens. Each test steps frames until the stage it needs is
 * reached, then compares the board, the gem supply, the finger and the texts on screen.
 */
#include <gtest/gtest.h>

#include "levels/level_manager.h"
#include "levels/tutorial.h"
#include "levels/tutorial_host.h"
#include "platform/text_renderer.h"
#include "support/game_fixture.h"

namespace gf::test {
namespace {

// The tutorial on the real game screen, as "How to play" opens it.
class Tutorial : public GameFixture {
 protected:
  void SetUp() override {
    SetPrefs(&prefs);
    // The seed and the level choice are set before the screen loads, so that it starts on the
    // tutorial level with a repeatable random sequence.
    Rng().Seed(5);
    GameStatics::lvlNo = Tutor1::kLevelNo;
    GameStatics::infiniteMode = false;
    RegisterGameScene(rt);
    ASSERT_TRUE(rt.LoadScreenNow("GameScene"));
  }
  LevelManager* levels() { return rt.Find("GameDirector")->GetComponent<LevelManager>(); }
  bool Demonstrating() { return levels()->IsRoutineRunning("Totur1Routine"); }
  int Fingers() {
    int n = 0;
    // The comparison adds 1 for each root object named like the template, so a duplicate finger
    // shows as 2.
    for (const auto& root : rt.roots()) n += root->name() == kFingerTemplate;
    return n;
  }
  std::string TextOf(const char* name) {
    auto* t = rt.Find(name)->GetComponent<TextRenderer>();
    return t ? t->text : "";
  }
};

TEST_F(Tutorial, ThePatchReDressesTheFilledGemsInPlaceWithoutTakingFromThePool) {
  ASSERT_TRUE(hb.RunUntil([&] { return gm() && gm()->objReady; }, 900));
  const Board& b = gm()->board;
  const GemSupply& s = gm()->supply;
  // The 6 by 7 board takes 42 gems; a patch that fetched replacements would leave fewer in the
  // pool.
  EXPECT_EQ(s.mExtraGems.size(), static_cast<size_t>(BoardConst::gSize - 42))
      << "one pooled gem per cell, from the fill alone";
  for (int x = Tutor1::kMinX; x <= Tutor1::kMaxX; ++x) {
    for (int y = Tutor1::kMinY; y <= Tutor1::kMaxY; ++y) {
      // The supply's table, the board's record and the gem's own component each hold the kind, and
      // all three must agree.
      const E_ColorType kind = s.arrGemIdx[static_cast<size_t>(Tutor1::Slot(x, y))];
      Object* gem = b.GetGem(x, y);
      ASSERT_NE(gem, nullptr);
      EXPECT_EQ(b.GetGemKind(x, y), kind) << x << "," << y;
      EXPECT_EQ(Board::GetGemAction(gem)->gemKind, kind) << x << "," << y;
      EXPECT_EQ(gem->position(), Board::IdxToPos(x, y, 0)) << x << "," << y;
    }
  }
  EXPECT_EQ(TextOf("UIValueMove"), "10");
  EXPECT_EQ(TextOf("UIValueVital"), "1500");
}

TEST_F(Tutorial, TheFingerShowsTheSwipeTwiceWhileInputStaysShutForAboutFivePointTwoSeconds) {
  ASSERT_TRUE(hb.RunUntil([&] { return Demonstrating(); }, 900));
  const double start = rt.clock.time;
  int shown = 0;
  bool fingerWasOut = false;
  double opened = -1;
  // The limit of 7 s makes a demonstration that never ends fail instead of looping forever.
  while (rt.clock.time - start < 7) {
    const bool out = static_cast<bool>(gm()->fingerPointer);
    // Counts only the change from absent to present, so one appearance lasting many frames counts
    // once.
    if (out && !fingerWasOut) {
      ++shown;
      // Asking again while it is shown makes no second finger.
      gm()->MakeFinger({0, 0});
      hb.Frame();
      EXPECT_EQ(Fingers(), 1);
      // Cell (2, 2) gives x = 2 + 1 and y = 2 + 1 - 0.5, so the extra request for (0, 0) has not
      // moved the finger either.
      EXPECT_EQ(gm()->fingerPointer.Get()->position(), (Vec3{3, 2.5f, -4}));
      Object* line = rt.Find("UITutorLine");
      ASSERT_NE(line, nullptr);
      EXPECT_TRUE(line->ActiveInHierarchy()) << "the finger says nothing of what to do";
      EXPECT_EQ(TextOf("UITutorLineText"), "Drag a gem onto its neighbour");
    }
    fingerWasOut = out;
    if (gm()->inputStat != IN_STAT::BLOCK) {
      opened = rt.clock.time - start;
      break;
    }
    hb.Frame();
  }
  EXPECT_EQ(shown, 2);
  EXPECT_NEAR(opened, 5.2, 0.4);
  EXPECT_EQ(gm()->inputStat, IN_STAT::READY);
  EXPECT_EQ(gm()->animStat, ANIM_STAT::LVLREADY);
  EXPECT_TRUE(gm()->introObject) << "the level-ready banner";
  EXPECT_FALSE(rt.Find("UITutorLine")->ActiveInHierarchy()) << "the line outstays the lesson";
  // The removed finger may still be among the root objects until the next frame.
  hb.Frame();
  EXPECT_EQ(Fingers(), 0);
}

TEST_F(Tutorial, ATouchDuringTheDemonstrationSwapsNothing) {
  ASSERT_TRUE(hb.RunUntil([&] { return gm() && gm()->fingerPointer; }, 900));
  const std::string before = Kinds();
  // Starts on the cell the finger first points at.
  Drag(2, 2, 60, 0);
  hb.Frames(15);
  EXPECT_EQ(Kinds(), before);
  EXPECT_EQ(gm()->counters.moves, 0);
}

}  // namespace
}  // namespace gf::test
