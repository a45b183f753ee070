/*
 * Tests how the game picks its language and looks up translated texts. The Language tests feed
 * Lang a made-up environment or plain codes; the Catalogue tests compile a small German catalogue,
 * switch to it with Lang::Use and read it through Tr and NTr. The language chosen holds for later
 * calls too, so the fixture goes back to English after each test.
 */
#include "platform/tr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace gf {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> gEnv;
// Has the shape of getenv: null for a name that is not set. The pointer leads into gEnv and is
// good only until the map is next assigned.
const char* FakeEnv(const char* name) {
  auto it = gEnv.find(name);
  return it == gEnv.end() ? nullptr : it->second.c_str();
}

TEST(Language, ChosenFromTheEnvironmentTheUsualWay) {
  // LC_ALL outranks LC_MESSAGES, which outranks LANG, and a language that is not shipped, such as
  // es, ends up as en.
  struct Case {
    std::map<std::string, std::string> env;
    const char* want;
  } cases[] = {
      {{}, "en"},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "fr_CA.UTF-8"}}, "fr"},
      {{{"LANG", "es_ES.UTF-8"}}, "en"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr"},
      {{{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "de"},
      // LANGUAGE is a list: the first shipped one wins, but only under a real locale.
      {{{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "es:fr:de"}}, "fr"},
      {{{"LANG", "C"}, {"LANGUAGE", "de"}}, "en"},
      {{{"LANGUAGE", "de"}}, "en"},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, "en"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "POSIX"}}, "en"},
  };
  for (const Case& c : cases) {
    gEnv = c.env;
    std::string shown;
    for (auto& [k, v] : c.env) shown += k + "=" + v + " ";
    EXPECT_EQ(Lang::FromEnvironment(FakeEnv), c.want) << shown;
  }
}

TEST(Language, ResolvesCodesAndRefusesUnknownOnes) {
  EXPECT_EQ(Lang::Resolve("de"), "de");
  EXPECT_EQ(Lang::Resolve("fr_FR.UTF-8"), "fr");
  EXPECT_EQ(Lang::Resolve("en"), "en");
  // FromEnvironment falls back to en for a language it does not have; Resolve refuses it, so the
  // caller can tell.
  EXPECT_EQ(Lang::Resolve("xx"), "");
  EXPECT_EQ(Lang::Resolve("Deutsch"), "");
}

// A catalogue of two texts, compiled with the real msgfmt into a locale tree,
// a tree of each test's own: gettext keeps what it loaded from a path for the
// life of the process.
class Catalogue : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() /
                 ("gemfall_tr_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // declaration.
  fs::path mo = dir / "de" / "LC_MESSAGES" / "gemfall.mo";

  void SetUp() override {
    fs::create_directories(mo.parent_path());
    std::ofstream(dir / "de.po") << R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgid "Play"
msgstr "Spielen"

msgid "%d move"
msgid_plural "%d moves"
msgstr[0] "%d Zug"
msgstr[1] "%d Züge"
)";
    const std::string cmd = "msgfmt -o '" + mo.string() + "' '" + (dir / "de.po").string() + "'";
    // Needs msgfmt on the PATH. A fatal failure in SetUp keeps the test body from running.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  void TearDown() override {
    Lang::Use("en");
    fs::remove_all(dir);
  }
};

TEST_F(Catalogue, TranslatesWithoutTheLocaleInstalledAndKeepsNumbersPlain) {
  // No de_DE locale is needed: the catalogue is chosen by the game.
  ASSERT_EQ(Lang::Use("de", dir.string()), "de");
  EXPECT_STREQ(Tr("Play"), "Spielen");
  EXPECT_STREQ(Tr("Not in the catalogue"), "Not in the catalogue");
  // The catalogue's rule n != 1 gives form 0 for 1 and form 1 for 3.
  EXPECT_STREQ(NTr("%d move", "%d moves", 1), "%d Zug");
  EXPECT_STREQ(NTr("%d move", "%d moves", 3), "%d Züge");
  EXPECT_STREQ(Tr(""), "");
  char number[32];
  // German locales write a decimal comma, so 1234,5 here would mean that the language had changed
  // the number format too.
  std::snprintf(number, sizeof number, "%.1f %d", 1234.5, 12345);
  EXPECT_STREQ(number, "1234.5 12345");

  ASSERT_EQ(Lang::Use("en", dir.string()), "en");
  EXPECT_STREQ(Tr("Play"), "Play");
  EXPECT_STREQ(NTr("%d move", "%d moves", 1), "%d move");
  EXPECT_STREQ(NTr("%d move", "%d moves", 0), "%d moves");
}

TEST_F(Catalogue, MissingOrDamagedCatalogueFallsBackToEnglishWithOneLine) {
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file at all
  } cases[] = {{"missing", ""}, {"damaged", std::string("\xde\x12\x04\x95 not a catalogue", 20)}};
  for (const Case& c : cases) {
    fs::remove(mo);
    if (!c.bytes.empty()) std::ofstream(mo, std::ios::binary) << c.bytes;
    ::testing::internal::CaptureStderr();
    // Use returns the language really in force, not the one asked for, so the fallback shows in
    // its result.
    EXPECT_EQ(Lang::Use("de", dir.string()), "en") << c.what;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_STREQ(Tr("Play"), "Play") << c.what;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    EXPECT_NE(said.find("English"), std::string::npos) << c.what << ": " << said;
  }
}

}  // namespace
}  // namespace gf
