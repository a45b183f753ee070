// An open panel covers the board and the HUD: whatever the level shows at
// that moment (the level-ready banner, point labels, the combo glow, the
// bonus count) is drawn behind the panel's opaque face, and what lies under
// the panel does not answer a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/particle_emitter.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "store/conf_manager.h"
#include "support/game_fixture.h"

namespace gf::test {
namespace {

constexpr std::array<const char*, 7> kBurstBoard = {
    "341234", "123412", "341234", "123412", "341234", "123412", "331234",
};

class PanelsOnTop : public GameFixture {
 protected:
  // The pictures and texts of the objects under `holder` (and under the
  // other holders named), which may draw in front of the panel's face.
  std::multiset<std::string> OwnLooks(const std::vector<std::string>& holders) {
    std::multiset<std::string> own;
    for (const std::string& h : holders) {
      Object* o = rt.Find(h);
      if (!o) continue;
      Walk(o, own);
    }
    return own;
  }
  static void Walk(Object* o, std::multiset<std::string>& own) {
    if (auto* s = o->GetComponent<SpriteRenderer>()) own.insert(s->picture);
    if (auto* t = o->GetComponent<TextRenderer>()) own.insert(t->text);
    if (auto* p = o->GetComponent<ParticleEmitter>()) own.insert(p->picture);
    for (const auto& c : o->children()) Walk(c.get(), own);
  }

  // What this frame draws in front of the face of `panel` that is not the
  // panel's own, as "text" or "[picture]". Fails when the face is not drawn
  // or lets what is behind it show.
  std::vector<std::string> DrawnOver(const std::string& panel,
                                     std::vector<std::string> holders = {}) {
    std::vector<std::string> over;
    holders.push_back(panel + "Holder");
    const std::multiset<std::string> own = OwnLooks(holders);
    const Vec3 face = rt.Find(panel + "Face")->position();
    const auto& items = hb.draws().items();
    size_t i = 0;
    while (i < items.size() &&
           !(items[i].picture == "LoadingBack" && std::fabs(items[i].position.x - face.x) < 1e-3f &&
             std::fabs(items[i].position.y - face.y) < 1e-3f &&
             std::fabs(items[i].position.z - face.z) < 1e-3f))
      ++i;
    EXPECT_LT(i, items.size()) << panel << "'s face is not drawn";
    if (i == items.size()) return over;
    EXPECT_GE(items[i].color.a, 0.99f) << panel << "'s face lets the board show through";
    const Camera& cam = rt.camera;
    for (++i; i < items.size(); ++i) {
      const DrawItem& d = items[i];
      // What lies out of view (the other panels, parked) draws nowhere.
      if (std::fabs(d.position.x - cam.position.x) > cam.halfWidth() + 1 ||
          std::fabs(d.position.y - cam.position.y) > cam.orthographicSize + 1)
        continue;
      const std::string look = d.kind == DrawItem::Kind::Text ? d.text : d.picture;
      if (!own.count(look)) over.push_back(d.kind == DrawItem::Kind::Text ? look : "[" + look + "]");
    }
    return over;
  }
  int CountTexts(const std::string& text) {
    int n = 0;
    for (const DrawItem& d : hb.draws().items()) n += d.kind == DrawItem::Kind::Text && d.text == text;
    return n;
  }
  void Click(const char* name) {
    hb.input().Press(rt.camera.WorldToScreenPoint(rt.Find(name)->position()));
    hb.input().Release();
    hb.Frames(3);
  }
};

TEST_F(PanelsOnTop, ThePauseMenuCoversTheReadyBannerPointLabelsAndTheComboGlow) {
  OpenLevel(1, 11);
  // The level-ready banner is up (and the advert of the level's first
  // moments gone): the menu opens over it.
  hb.Seconds(0.6);
  hb.input().PressMenu();
  hb.Frames(3);
  ASSERT_GT(CountTexts("Level 1") + CountTexts("Start!"), 0) << "the banner should be showing";
  EXPECT_EQ(DrawnOver("MenuObject"), std::vector<std::string>{});
  hb.input().PressMenu();
  hb.Seconds(0.5);

  // Mid-burst: point labels float and the edge clouds glow.
  DrawBoard(kBurstBoard);
  Drag(2, 0, 0, 60);
  ASSERT_TRUE(hb.RunUntil([&] { return CountTexts("60") > 0; }, 120))
      << "no point label shown; score " << gm()->counters.statScore << " input "
      << static_cast<int>(gm()->inputStat) << " anim " << static_cast<int>(gm()->animStat);
  hb.input().PressMenu();
  hb.Frames(2);
  ASSERT_TRUE(gm()->uxMenu);
  EXPECT_GT(CountTexts("60"), 0);
  EXPECT_EQ(DrawnOver("MenuObject"), std::vector<std::string>{});

  // The help pages over the menu: nothing of the menu reads through.
  Click("UIHelpBtn");  // on the bar, under the menu's dim
  EXPECT_FALSE(gm()->helpShown) << "the help button under the menu answered";
  Click("UIMenuHelpBtn");
  ASSERT_TRUE(gm()->helpShown);
  hb.Frames(4);
  EXPECT_EQ(DrawnOver("HelpObject"), std::vector<std::string>{});
}

TEST_F(PanelsOnTop, TheResultPanelCoversTheBonusCountAndTheButtonsUnderIt) {
  OpenLevel(11, 11);  // no first-clear heart: the panel follows the count at once
  gm()->counters.statVitalPoint = 0;
  gm()->counters.moveRemains = 6;
  ASSERT_TRUE(gm()->CheckFinish());
  gm()->StartRoutine("LevelEndRoutine");
  // The bonus labels of the last moves are still rising when the panel is in.
  ASSERT_TRUE(hb.RunUntil([&] { return gm()->inputStat == IN_STAT::READY; }, 3000));
  ASSERT_GT(CountTexts("5000"), 0);
  EXPECT_EQ(DrawnOver("ResultObject", {"LevelEnd"}), std::vector<std::string>{});
  // The level-end banner reads in front of the panel.
  bool bannerInFront = false;
  const float face = rt.Find("ResultObjectFace")->position().z;
  for (const DrawItem& d : hb.draws().items())
    bannerInFront |= d.kind == DrawItem::Kind::Text && d.text == "CLEAR!" && d.position.z < face;
  EXPECT_TRUE(bannerInFront);

  // The pause button, the sound button and the menu key do not answer.
  const int mode = ConfManager::GetSound();
  Click("UIMenuBtn");
  Click("UISoundBtn");
  hb.input().PressMenu();
  hb.Frames(3);
  EXPECT_FALSE(gm()->uxMenu) << "the pause menu opened behind the result";
  EXPECT_EQ(ConfManager::GetSound(), mode) << "the sound button under the result answered";
  // The panel's own buttons still do.
  Click("UIRRestoreBtn");
  hb.Frames(2);
  ASSERT_NE(gm(), nullptr);
  EXPECT_NE(gm()->animStat, ANIM_STAT::LVLSUCCESS) << "the retry button did not answer";
}

// At the top of its pulse the level-end banner, text and band, stays inside
// the result panel's frame, whatever it says.
TEST_F(PanelsOnTop, TheLevelEndBannerPulsesInsideTheResultFrame) {
  OpenLevel(11, 11);
  const float frame = rt.Find("ResultObject")->GetComponent<SpriteRenderer>()->size.x;
  for (const char* message : {"CLEAR!", "FAILED!", "RACE OVER!", "NEW RECORD!"}) {
    SCOPED_TRACE(message);
    Object* banner = rt.Instantiate("LevelEnd", BoardConst::uiCenter);
    SendMessage(banner, "SetMessage", std::string(message));
    auto* text = banner->GetComponent<TextRenderer>();
    auto* band = banner->GetChild("LevelEndBack")->GetComponent<SpriteRenderer>();
    float widest = 0;
    for (int f = 0; f < 45; ++f) {  // one pulse and a half
      hb.Frame();
      widest = std::max(widest, banner->lossyScale().x);
    }
    EXPECT_GE(widest, 0.99f) << "the pulse should reach its full size";
    EXPECT_GT(text->box.x, 0) << "the text has no box to keep it in";
    EXPECT_LE(text->box.x * widest, frame - 0.3f);
    EXPECT_LE(band->size.x * widest, frame);
    rt.Destroy(banner);
    hb.Frame();
  }
}

}  // namespace
}  // namespace gf::test
