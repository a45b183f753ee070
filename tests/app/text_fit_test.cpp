// Every text of the title, the map and the game screen, in every language
// the game ships, set with the real fonts into the box it is shown in at
// 540 × 960: none may spill over its box or need a size below the floor.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/house_ad_service.h"
#include "app/art_media.h"
#include "app/screen_registry.h"
#include "platform/draw_list.h"
#include "platform/headless/headless_backend.h"
#include "platform/object.h"
#include "platform/pref_store.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/sdl/text_cache.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "play/game_statics.h"
#include "play/settings_action.h"
#include "screens/title_manager.h"
#include "store/conf_manager.h"
#include "store/map_records.h"

namespace gf {
namespace {

bool HasLetters(const std::string& s) {
  for (unsigned char c : s)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

class TextFit : public testing::TestWithParam<const char*> {
 protected:
  MemoryPrefStore prefs;
  Runtime rt;
  HeadlessBackend hb{rt};
  sdl::TextCache fonts{ArtMedia().fonts};
  int checked = 0;

  void SetUp() override {
    ASSERT_EQ(Lang::Use(GetParam()), GetParam()) << "the build's catalogue for " << GetParam();
    SetPrefs(&prefs);
    AdManager::SetService(&AdManager::HouseService());
    MapRecords::openLevel = MapRecords::lastLevel = 1;
    MapRecords::LoadMapValues();
    GameStatics::lvlNo = 150;  // the widest number a level label shows
    GameStatics::infiniteMode = false;
    TitleManager::SetStoreNotice("/home/player/.local/share/gemfall/progress.db.damaged-20261226");
    RegisterScreens(rt);
  }
  void TearDown() override {
    TitleManager::SetStoreNotice({});
    GameStatics::infiniteMode = false;
    GameStatics::lvlNo = 1;
    SetPrefs(nullptr);
    InstallSettings({});
    Lang::Use("en");
  }

  void Open(const char* screen) {
    ASSERT_TRUE(rt.LoadScreenNow(screen));
    hb.Seconds(0.6);
  }

  // Sets `text` on the named banner (and its shadow), as the game does,
  // at the full size banners pop in to and pulse at.
  void Show(const char* object, const std::string& text) {
    Object* o = rt.Find(object);
    ASSERT_NE(o, nullptr) << object;
    o->localScale = {1, 1, 1};
    for (Object* each : {o, o->ChildCount() > 0 ? o->Child(0) : nullptr})
      if (auto* t = each ? each->GetComponent<TextRenderer>() : nullptr) t->text = text;
    CheckDrawnTexts(object, false);
  }

  void CheckDrawnTexts(const std::string& where, bool step = true) {
    if (step) hb.Frame();
    DrawList list;
    rt.CollectDraws(list);
    const float ppu = rt.camera.pixelsPerUnit();
    for (const DrawItem& item : list.items()) {
      if (item.kind != DrawItem::Kind::Text || item.text.empty()) continue;
      const std::string what = where + " [" + GetParam() + "] \"" + item.text + "\"";
      if (item.box.x <= 0) {
        // Numbers and signs read in every language; words need a box.
        EXPECT_FALSE(HasLetters(item.text)) << what << " has no box";
        continue;
      }
      // A box that shows must show whole: a text may not be fitted into
      // room the screen does not have.
      const float left = rt.camera.position.x - rt.camera.halfWidth();
      const float right = rt.camera.position.x + rt.camera.halfWidth();
      if (item.position.x > left && item.position.x < right) {
        const float from = item.position.x - item.box.x * (item.align < 0   ? 0.0f
                                                           : item.align > 0 ? 1.0f
                                                                            : 0.5f);
        EXPECT_GE(from, left - 0.01f) << what << ": its box leaves the screen";
        EXPECT_LE(from + item.box.x, right + 0.01f) << what << ": its box leaves the screen";
      }
      const float line = std::fabs(item.size.y);
      const int size = static_cast<int>(std::lround(line * ppu));
      const float stretch = std::fabs(item.size.x) / line;
      const int floor = static_cast<int>(size * item.shrinkFloor);
      const sdl::TextCache::Fitted& fit =
          fonts.Fit(item.text, size, item.bold, static_cast<int>(item.box.x * ppu / stretch),
                    static_cast<int>(item.box.y * ppu), item.wrap, floor);
      ++checked;
      EXPECT_TRUE(fit.fits) << what << ": " << fit.width << "x" << fit.height << " px at "
                            << fit.lineHeight << " px lines in a box of " << item.box.x * ppu
                            << "x" << item.box.y * ppu;
      EXPECT_GE(fit.lineHeight, floor) << what;
      EXPECT_GE(item.shrinkFloor, TextRenderer::kShrinkFloor) << what;
    }
  }
};

TEST_P(TextFit, TitleWithCreditsAndTheStoreNotice) {
  Open("TitleScene");
  CheckDrawnTexts("title");
  EXPECT_GT(checked, 12);
}

TEST_P(TextFit, SettingsPanelWithEverySwitchEitherWay) {
  Open("TitleScene");
  CheckDrawnTexts("title");
  const int title = checked;
  SettingsAction* panel = SettingsAction::Of(rt);
  ASSERT_NE(panel, nullptr);
  panel->Open();
  CheckDrawnTexts("settings");
  // The title, and on it the panel's title, a label and a value per row and DONE.
  const int rows = static_cast<int>(SettingsRows().size());
  EXPECT_GE(checked - title, title + 2 + 2 * rows);
  // Every switch the other way round: the longer of ON and OFF must fit too.
  for (const SettingsRow& row : SettingsRows())
    if (row.kind == SettingsRow::Kind::Switch) panel->OnButton("Settings" + row.id + "Btn");
  CheckDrawnTexts("settings switched");
  Show(SettingsAction::kStatus, Tr("No sound device: playing silently."));
  Show(SettingsAction::kStatus, Tr("No sound: the sound system failed."));
}

TEST_P(TextFit, MapWithLockedLevels) {
  Open("MapScene");
  CheckDrawnTexts("map");
  EXPECT_GT(checked, 5);
}

TEST_P(TextFit, GameScreenPanelsAndBanners) {
  Open("GameScene");
  CheckDrawnTexts("game");
  EXPECT_GT(checked, 20);

  Show("UIHintBtnLabel", Tr("HINTS OFF"));
  for (const char* title : {"FAILURE!", "SUCCESS!"}) Show("UILabelResult", Tr(title));
  ASSERT_NE(rt.Instantiate("LevelReady", {3.5f, 4, -5}), nullptr);
  Show("LevelReady", WithNumber(Tr("Level %d"), 150));
  Show("LevelReady", Tr("Start!"));
  Show("LevelReady", Tr("Marathon"));
  ASSERT_NE(rt.Instantiate("LevelEnd", {3.5f, 4, -5}), nullptr);
  for (const char* banner : {"CLEAR!", "FAILED!", "RACE OVER!", "NEW RECORD!"})
    Show("LevelEnd", Tr(banner));
  ASSERT_NE(rt.Instantiate("MsgEvt", {3.5f, 4, -5}), nullptr);
  Show("MsgEvt", Tr("Good Job!"));
}

TEST_P(TextFit, MarathonScreen) {
  GameStatics::infiniteMode = true;
  Open("GameScene");
  CheckDrawnTexts("marathon");
  EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFit, testing::Values("en", "de", "fr"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace gf
