/*
 * Checks how a command line becomes either an exit status with printed text or a filled set of
 * options. Each test hands an argument list to one helper, which runs the parser on string
 * streams, so nothing reaches the real stdout or stderr. An empty status means the game should go
 * on with the options; a set one means it should stop there with that status. The fixture keeps a
 * small script file on disk for the length of each test, because naming a script that does not
 * exist is itself a usage error.
 */
#include "app/cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace gf {
namespace {

struct Parsed {
  std::optional<int> status;
  AppOptions options;
  std::string out, err;
};

// Takes the list by value so that the program name can go in front as argv[0]; callers pass only
// what follows it.
Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "gemfall");
  Parsed p;
  std::stringstream out, err;
  p.status = ParseCommandLine(static_cast<int>(args.size()), args.data(), p.options, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side from writing or removing each
    // other's file.
    script = testing::TempDir() + "gemfall-cli-script-" + std::to_string(getpid()) + ".txt";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test parses its path.
    std::ofstream(script) << "dump\n";
  }
  void TearDown() override { std::filesystem::remove(script); }
  std::string script;
};

TEST_F(CliTest, BadCommandLinesExitWithStatusTwoAndTheUsage) {
  // The long seed is 2^64, one more than an unsigned 64-bit number can hold. "48px" starts with a
  // usable size, so it shows that trailing letters are refused too.
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},
      {"--seed", "abc"},
      {"--seed", "-3"},
      {"--seed", "18446744073709551616"},
      {"--seed"},
      {"--scene"},
      {"frobnicate"},
      {"script"},
      {"script", "/no/such/script.txt"},
      {"prefs"},
      {"prefs", "get"},
      {"prefs", "set", "openLevel"},
      {"art"},
      {"art", "--icon", "64"},
      {"art", "--icon", "7", "icon.png"},
      {"art", "--icon", "2000", "icon.png"},
      {"art", "--icon", "48px", "icon.png"},
  };
  for (const auto& args : bad) {
    const Parsed p = Parse(args);
    // Stops the test here if no status was set, since the next line dereferences it.
    ASSERT_TRUE(p.status) << args[0];
    EXPECT_EQ(*p.status, kUsageError) << args[0];
    const std::string first = p.err.substr(0, p.err.find('\n'));
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(first.rfind("gemfall: ", 0), 0u) << p.err;
    EXPECT_NE(p.err.find("Usage: gemfall"), std::string::npos) << p.err;
  }
  // The script file exists here, so the error comes from asking for headless and a window
  // together.
  const Parsed both = Parse({"--headless", "script", script.c_str(), "--window"});
  EXPECT_EQ(both.status, kUsageError);
}

TEST_F(CliTest, HelpAndVersionPrintAndExitWell) {
  const Parsed help = Parse({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* flag :
       {"--seed", "--data-dir", "--log", "--headless", "--scene", "script", "prefs", "art"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
  // A player's options and commands first, each developer group after them.
  auto at = [&](const char* text) { return help.out.find(text); };
  // A missing text gives npos, the largest size_t, so a player option absent from the help fails
  // these checks as well.
  for (const char* player : {"--lang", "--data-dir", "--config-dir", "--record"}) {
    EXPECT_LT(at(player), at("Developer options")) << player;
    EXPECT_LT(at(player), at("--seed")) << player;
  }
  for (const char* devOption : {"--seed", "--headless", "--scene"})
    EXPECT_GT(at(devOption), at("Developer options")) << devOption;
  EXPECT_LT(at("Developer options"), at("Commands"));
  // The two leading spaces match the indented entry in the command list rather than the same word
  // inside a sentence.
  EXPECT_LT(at("  replay"), at("Developer commands"));
  EXPECT_LT(at("  prefs"), at("Developer commands"));
  for (const char* devCommand : {"  script", "  lab", "  art", "  sim", "  play", "  levels"})
    EXPECT_GT(at(devCommand), at("Developer commands")) << devCommand;
  const Parsed version = Parse({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("gemfall ") + GEMFALL_VERSION + "\n");
}

TEST_F(CliTest, ReadsEveryOption) {
  const Parsed p =
      Parse({"--seed", "42", "--data-dir", "/tmp/x", "--log", "--headless", "--scene", "MapScene"});
  ASSERT_FALSE(p.status) << p.err;
  EXPECT_EQ(p.options.mode, AppOptions::Mode::Play);
  EXPECT_EQ(p.options.seed, 42u);
  EXPECT_EQ(p.options.dataDir, "/tmp/x");
  EXPECT_TRUE(p.options.log);
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.scene, "MapScene");

  // With no arguments, the seed and data folder stay unset rather than taking a default value
  // here.
  const Parsed none = Parse({});
  ASSERT_FALSE(none.status);
  EXPECT_FALSE(none.options.seed);
  EXPECT_FALSE(none.options.dataDir);
  EXPECT_FALSE(none.options.headless);
}

TEST_F(CliTest, Subcommands) {
  const Parsed s = Parse({"script", script.c_str(), "--window", "--seed", "9"});
  ASSERT_FALSE(s.status) << s.err;
  EXPECT_EQ(s.options.mode, AppOptions::Mode::Script);
  EXPECT_EQ(s.options.scriptFile, script);
  EXPECT_TRUE(s.options.scriptWindow);
  EXPECT_EQ(s.options.seed, 9u);

  using Action = PrefsCommand::Action;
  struct Case {
    std::vector<const char*> args;
    Action action;
    const char* key;
    const char* value;
    bool yes;
  };
  // The value "-5" begins with a dash yet must be read as the value to store, not as an option.
  const Case cases[] = {
      {{"prefs", "list"}, Action::kList, "", "", false},
      {{"prefs", "get", "Scr12"}, Action::kGet, "Scr12", "", false},
      {{"prefs", "set", "StatHeart", "-5"}, Action::kSet, "StatHeart", "-5", false},
      {{"prefs", "reset", "--yes"}, Action::kReset, "", "", true},
      {{"prefs", "reset"}, Action::kReset, "", "", false},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.args);
    ASSERT_FALSE(p.status) << c.args[1] << ": " << p.err;
    EXPECT_EQ(p.options.mode, AppOptions::Mode::Prefs);
    EXPECT_EQ(p.options.prefs.action, c.action);
    EXPECT_EQ(p.options.prefs.key, c.key);
    EXPECT_EQ(p.options.prefs.value, c.value);
    EXPECT_EQ(p.options.prefs.yes, c.yes);
  }

  const Parsed a = Parse({"art", "--sheet", "sheet.png", "--sounds", "wavs"});
  ASSERT_FALSE(a.status) << a.err;
  EXPECT_EQ(a.options.mode, AppOptions::Mode::Art);
  EXPECT_EQ(a.options.artSheet, "sheet.png");
  EXPECT_EQ(a.options.artSounds, "wavs");
  EXPECT_TRUE(a.options.artIcon.empty());

  // The icon option takes two values, the size and then the file; the bad list above has it with
  // the file left out.
  const Parsed icon = Parse({"art", "--icon", "48", "icon.png"});
  ASSERT_FALSE(icon.status) << icon.err;
  EXPECT_EQ(icon.options.artIconSize, 48);
  EXPECT_EQ(icon.options.artIcon, "icon.png");
}

}  // namespace
}  // namespace gf
