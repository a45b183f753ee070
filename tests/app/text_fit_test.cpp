// Every text of the title, the map and the game screen, in every language
// the game ships, set with the real fonts into the box it is shown in at
// 540 × 960: none may spill over its box or need a size below the floor.
// And every text of the catalogue is among them (a new text must be shown
// here in the place the game shows it), and nothing else with words in it.

#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/house_ad_service.h"
#include "app/art_media.h"
#include "app/screen_registry.h"
#include "platform/draw_list.h"
#include "platform/headless/headless_backend.h"
#include "platform/object.h"
#include "platform/player_notice.h"
#include "platform/pref_store.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/sdl/text_cache.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "play/hud.h"
#include "play/game_statics.h"
#include "play/settings_action.h"
#include "screens/save_notice_action.h"
#include "screens/title_manager.h"
#include "store/conf_manager.h"
#include "store/data_dir.h"
#include "store/map_records.h"

namespace gf {
namespace {

bool HasLetters(const std::string& s) {
  for (unsigned char c : s)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

// What the game shows as it is in every language: its name, the languages'
// own names, and the store's file names. The store's reasons after "cannot
// be saved this time:" are its own English words (they name files and system
// errors), not yet translated.
constexpr const char* kAsidePath = "/home/player/.local/share/gemfall/progress.db.damaged-20261226";
constexpr const char* kStoreFolder = "/home/player/.local/share/gemfall";
const char* const kAsIs[] = {kAsidePath, kStoreFolder, "GEMFALL", "Gemfall",
                             "English",  "Deutsch",    "Français"};

class TextFit : public testing::TestWithParam<const char*> {
 protected:
  MemoryPrefStore prefs;
  Runtime rt;
  HeadlessBackend hb{rt};
  sdl::TextCache fonts{ArtMedia().fonts};
  int checked = 0;
  std::set<std::string> seen;  // every text set in its box

  void SetUp() override {
    Lang::AddLocaleDir(GEMFALL_BUILD_LOCALE_DIR);
    ASSERT_EQ(Lang::Use(GetParam()), GetParam()) << "the build's catalogue for " << GetParam();
    // Boxes that grow with their text (the notice strip) are measured with
    // these fonts, as a painter's would measure them.
    SetTextLineMeasure(this, [this](std::string_view text, int line, bool bold, int width) {
      return fonts.Fit(text, line, bold, width, 0, true, line).lines;
    });
    SetPrefs(&prefs);
    AdManager::SetService(&AdManager::HouseService());
    MapRecords::openLevel = MapRecords::lastLevel = 1;
    MapRecords::LoadMapValues();
    GameStatics::lvlNo = 150;  // the widest number a level label shows
    GameStatics::infiniteMode = false;
    TitleManager::SetStoreNotice(kAsidePath);
    RegisterScreens(rt);
  }
  void TearDown() override {
    ClearTextLineMeasure(this);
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
      seen.insert(item.text);
      EXPECT_TRUE(fit.fits) << what << ": " << fit.width << "x" << fit.height << " px at "
                            << fit.lineHeight << " px lines in a box of " << item.box.x * ppu
                            << "x" << item.box.y * ppu;
      EXPECT_GE(fit.lineHeight, floor) << what;
      EXPECT_GE(item.shrinkFloor, TextRenderer::kShrinkFloor) << what;
    }
  }

  // Opens a screen and checks what it shows; the number of texts checked.
  int OpenAndCheck(const char* screen, const char* where) {
    const int before = checked;
    Open(screen);
    CheckDrawnTexts(where);
    return checked - before;
  }

  void Title() {
    EXPECT_GT(OpenAndCheck("TitleScene", "title"), 12);
    Show("UINoticeLine", Tr("No web browser could be opened for the games page."));
  }

  void SettingsPanel() {
    const int title = OpenAndCheck("TitleScene", "title");
    SettingsAction* panel = SettingsAction::Of(rt);
    ASSERT_NE(panel, nullptr);
    panel->Open();
    const int before = checked;
    CheckDrawnTexts("settings");
    // The title, and on it the panel's title, a label and a value per row and DONE.
    const int rows = static_cast<int>(SettingsRows().size());
    EXPECT_GE(checked - before, title + 2 + 2 * rows);
    // Every switch the other way round (the longer of ON and OFF must fit
    // too), and every value of every choice.
    for (const SettingsRow& row : SettingsRows()) {
      if (row.kind == SettingsRow::Kind::Switch) panel->OnButton("Settings" + row.id + "Btn");
      if (row.kind != SettingsRow::Kind::Choice) continue;
      for (size_t i = 0; i < row.choices.size(); ++i) {
        panel->OnButton("Settings" + row.id + "Btn");
        CheckDrawnTexts("settings " + row.id);
      }
    }
    CheckDrawnTexts("settings switched");
    // The status line at its fullest: a sound problem and the language note.
    ChangeSettings([](Settings& s) { s.language = Lang::Current() == "de" ? "fr" : "de"; });
    const std::string note = Get(SettingsAction::kStatus);
    EXPECT_NE(note, "") << "the language note";
    for (const char* problem :
         {"No sound device: playing silently.", "No sound: the sound system failed."})
      Show(SettingsAction::kStatus, std::string(Tr(problem)) + "\n" + note);
    InstallSettings({});
  }

  void Map() {
    EXPECT_GT(OpenAndCheck("MapScene", "map"), 5);
  }

  void Game() {
    EXPECT_GT(OpenAndCheck("GameScene", "game"), 20);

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
    // What the heart on a lost level's result gives, or why it gives nothing.
    for (int moves : {1, 5})
      Show("UIRNextCaption", WithNumber(NTr("+%d move", "+%d moves", moves), moves));
    Show("UIRNextCaption", Tr("Needs a heart"));
    // The first level's line over the board.
    Object* tutor = rt.Find(GameHud::kTutorLineName);
    ASSERT_NE(tutor, nullptr);
    tutor->SetActive(true);
    CheckDrawnTexts("tutorial line", false);
  }

  void Marathon() {
    GameStatics::infiniteMode = true;
    EXPECT_GT(OpenAndCheck("GameScene", "marathon"), 20);
    GameStatics::infiniteMode = false;
    // The stages' length is one count; each form of its sentence must fit.
    for (int moves : {1, 25})
      Show("PopupMarathonText",
           WithNumber(NTr("Keep the bursts coming: the run ends when a combo runs out. "
                          "A new stage every %d move.",
                          "Keep the bursts coming: the run ends when a combo runs out. "
                          "A new stage every %d moves.",
                          moves),
                      moves));
  }

  // The strip over any screen that tells what went wrong, with each notice
  // as the game puts it together.
  void Notices() {
    PlayerNotice::Reset();
    Open("TitleScene");
    SaveNoticeAction::Install(rt);
    std::vector<std::string> notices = {
        Tr("No fonts found: text is in plain letters."),
        Tr("The settings could not be read: the defaults are used."),
        Tr("Some settings were not understood: those are at their defaults."),
    };
    // The store's own reasons, in the player's language, with the path.
    const std::string file = std::string(kStoreFolder) + "/progress.db";
    for (const char* reason :
         {"%s is in the way: it is not a folder", "%s is not a folder", "%s is read-only",
          "%s is not a regular file; it is left as it is",
          "%s is a symbolic link; it is left as it is",
          "%s is a FIFO, not a file; it is left as it is",
          "%s is a folder, not a file; it is left as it is",
          "the damaged file %s could not be moved aside"})
      notices.push_back(std::string(Tr("Progress cannot be saved this time:")) + "\n" +
                        TrWithPath(reason, file));
    notices.push_back(std::string(Tr("Progress cannot be saved this time:")) + "\n" +
                      ReplacePath(WithNumber(Tr("another game has kept %s locked for %d s"), 5),
                                  kStoreFolder));
    for (const char* words : {"another program is holding the file.", "the disk is full.",
                              "the file cannot be written."})
      for (const char* then : {"It is kept and saved later.", "It is lost if the game ends now."})
        notices.push_back(std::string(Tr("Progress could not be saved:")) + " " + Tr(words) + "\n" +
                          Tr(then));
    int n = 0;
    for (const std::string& notice : notices) {
      hb.Seconds(SaveNoticeAction::kShowSeconds + 0.5);  // the one before has gone
      PlayerNotice::Post("notice" + std::to_string(n++), notice);
      hb.Frames(2);
      ASSERT_TRUE(rt.Find("SaveNoticeText")->activeSelf()) << notice;
      CheckDrawnTexts("notice strip");
    }
    PlayerNotice::Reset();
  }

  std::string Get(const char* object) {
    Object* o = rt.Find(object);
    auto* t = o ? o->GetComponent<TextRenderer>() : nullptr;
    return t ? t->text : "";
  }

  // Each form of every text of the template, as this language shows it,
  // with a pattern that finds it in what was shown: "%d" stands for any
  // number, "%s" for a path (cut into lines), a space for any run of spaces and line breaks. Longest first.
  std::vector<std::pair<std::string, std::regex>> CatalogueForms() {
    std::ifstream in(GEMFALL_TEXT_LIST, std::ios::binary);
    EXPECT_TRUE(in) << GEMFALL_TEXT_LIST;
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> forms;
    std::istringstream records(all);
    for (std::string record; std::getline(records, record, '\x1e');) {
      const size_t cut = record.find('\x1f');
      const std::string msgid = record.substr(0, cut);
      const std::string plural = cut == std::string::npos ? "" : record.substr(cut + 1);
      if (plural.empty())
        forms.push_back(Tr(msgid.c_str()));
      else
        for (unsigned long n : {1ul, 2ul}) forms.push_back(NTr(msgid.c_str(), plural.c_str(), n));
    }
    std::sort(forms.begin(), forms.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::vector<std::pair<std::string, std::regex>> out;
    for (const std::string& form : forms) {
      std::string pattern;
      for (size_t at = 0; at < form.size(); ++at) {
        if (form.compare(at, 2, "%d") == 0) {
          pattern += "[0-9]+";
          ++at;
        } else if (form.compare(at, 2, "%s") == 0) {
          pattern += "/\\S*(?:\\n\\S+)*";
          ++at;
        } else if (form[at] == ' ' || form[at] == '\n') {
          pattern += "\\s+";  // where a line was broken, or two lines joined
        } else if (std::string_view("\\^$.|?*+()[]{}").find(form[at]) != std::string::npos) {
          pattern += std::string("\\") + form[at];
        } else {
          pattern += form[at];
        }
      }
      out.emplace_back(form, std::regex(pattern));
    }
    return out;
  }

  // The forms never set in a box.
  std::vector<std::string> Unseen() {
    std::vector<std::string> missing;
    for (const auto& [form, re] : CatalogueForms()) {
      bool found = false;
      for (const std::string& text : seen)
        if (std::regex_search(text, re)) found = true;
      if (!found) missing.push_back(form);
    }
    return missing;
  }

  // The texts set in a box with words left over once every text of the
  // catalogue and what is shown as it is are taken out: words the game
  // shows without a translation call.
  std::vector<std::string> Untranslated() {
    const auto forms = CatalogueForms();
    // A file name may be broken anywhere to fit its box.
    std::vector<std::regex> asIs;
    for (const std::string_view name : kAsIs) {
      std::string pattern;
      for (const char c : name) {
        if (!pattern.empty()) pattern += "\\s*";
        if (c == ' ') {
          pattern += "\\s";
          continue;
        }
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
        pattern += c;
      }
      asIs.emplace_back(pattern);
    }
    std::vector<std::string> words;
    for (const std::string& text : seen) {
      std::string rest = text;
      for (const auto& [form, re] : forms) rest = std::regex_replace(rest, re, " ");
      for (const std::regex& re : asIs) rest = std::regex_replace(rest, re, " ");
      if (HasLetters(rest)) words.push_back(text + "  (left: " + rest + ")");
    }
    return words;
  }
};

TEST_P(TextFit, TitleWithCreditsAndTheStoreNotice) { Title(); }
TEST_P(TextFit, SettingsPanelWithEverySwitchEitherWayAndEveryChoice) { SettingsPanel(); }
TEST_P(TextFit, MapWithLockedLevels) { Map(); }
TEST_P(TextFit, GameScreenPanelsAndBanners) { Game(); }
TEST_P(TextFit, MarathonScreen) { Marathon(); }
TEST_P(TextFit, NoticeStripOverTheTitle) { Notices(); }

// All of the above and the texts shown elsewhere, in one run: together
// they must show every text of the catalogue.
TEST_P(TextFit, EveryTextOfTheCatalogueIsSetInItsBox) {
  Title();
  SettingsPanel();
  Map();
  Game();
  Marathon();
  Notices();
  std::string list;
  for (const std::string& text : Unseen()) list += "\n  \"" + text + "\"";
  EXPECT_EQ(list, "") << "texts of the catalogue never set in a box here:" << list;
  std::string words;
  for (const std::string& text : Untranslated()) words += "\n  \"" + text + "\"";
  EXPECT_EQ(words, "") << "words shown that are not in the catalogue:" << words;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFit, testing::Values("en", "de", "fr"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace gf
