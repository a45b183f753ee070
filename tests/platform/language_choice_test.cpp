/*
 * Checks which language a run starts in and when a changed setting takes hold. Each test puts a
 * LanguageChoice on the fixture's runtime and loads its one screen, whose builder records the
 * language current at that moment. Settings and Lang are shared by the whole process, so TearDown
 * sets both back for the next test.
 */
#include "platform/language_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/tr.h"

namespace gf {
namespace {

// A runtime whose one screen notes the language it is built in, with the
// build tree's catalogues.
class LanguageChoiceTest : public ::testing::Test {
 protected:
  Runtime rt;
  std::vector<std::string> builtIn;

  void SetUp() override {
    Lang::AddLocaleDir(GEMFALL_BUILD_LOCALE_DIR);
    rt.RegisterScreen("Screen", [this](Runtime&) { builtIn.push_back(Lang::Current()); });
  }
  void TearDown() override {
    InstallSettings({});
    Lang::SetSystem("en");
    Lang::Use("en");
  }
  void StoreLanguage(const std::string& value) {
    ChangeSettings([&](Settings& s) { s.language = value; });
  }
  // Loads the screen the way the game does, at the end of a frame.
  std::string Load() {
    rt.LoadScreen("Screen");
    rt.Step();
    return builtIn.empty() ? "" : builtIn.back();
  }
};

TEST_F(LanguageChoiceTest, StartsFromTheCommandLineElseTheSettingElseTheSystem) {
  // A forced language wins: "de" with --lang fr gives "fr". Otherwise the setting decides, with
  // "fr_CA.UTF-8" cut down to "fr", while "system" or an unknown "klingon" falls back to the
  // system's.
  struct Case {
    const char* setting;
    const char* forced;  // --lang
    const char* system;
    const char* want;
  } cases[] = {
      {"system", "", "en", "en"},    {"system", "", "fr", "fr"},
      {"de", "", "fr", "de"},        {"fr_CA.UTF-8", "", "en", "fr"},
      {"klingon", "", "de", "de"},   {"", "", "fr", "fr"},
      {"de", "fr", "en", "fr"},      {"de", "en", "fr", "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " / --lang " + c.forced + " / system " + c.system);
    Settings s;
    s.language = c.setting;
    InstallSettings(s);
    // Made after InstallSettings, as the setting must be in place when it picks the language.
    LanguageChoice choice(rt, c.forced, c.system);
    EXPECT_EQ(Lang::Current(), c.want);
    EXPECT_EQ(Load(), c.want) << "a screen load without a change keeps it";
  }
}

TEST_F(LanguageChoiceTest, AChangeInTheSettingsTakesEffectAtTheNextScreenLoad) {
  LanguageChoice choice(rt, "fr", "en");  // --lang fr over a setting of "system"
  ASSERT_EQ(Load(), "fr");

  StoreLanguage("de");
  EXPECT_EQ(Lang::Current(), "fr") << "the screen up keeps its language";
  EXPECT_EQ(Load(), "de");
  StoreLanguage("system");
  EXPECT_EQ(Load(), "en") << "System is the run's own (here English)";
  StoreLanguage("fr");
  // Back at the value of the last load, so the "fr" in between leaves no trace.
  StoreLanguage("system");
  EXPECT_EQ(Load(), "en") << "changed there and back before the load: nothing to do";
}

TEST_F(LanguageChoiceTest, LeavesTheRuntimeAsItFoundIt) {
  {
    LanguageChoice choice(rt, "", "en");
    EXPECT_TRUE(static_cast<bool>(rt.loadHook));
  }
  EXPECT_FALSE(static_cast<bool>(rt.loadHook));
  // With the choice gone its load hook is too, so the stored "de" reaches no screen.
  StoreLanguage("de");
  EXPECT_EQ(Load(), "en");
}

}  // namespace
}  // namespace gf
