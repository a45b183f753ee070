/*
 * Checks the script parser alone: ParseScript takes a text and gives back either commands, which
 * carry the number of the line they came from, or an error with a line and a message. The tests
 * pass literal scripts and compare the fields that belong to each kind of command. No command is
 * run, so neither a runtime nor a screen is set up. Error messages are matched by a fragment, so
 * their wording may change around the fragments but not inside them.
 */
#include "app/script.h"

#include <gtest/gtest.h>

namespace gf {
namespace {

using K = ScriptCommand::Kind;

TEST(ParseScript, ReadsEveryCommandWithItsLine) {
  const ParsedScript s = ParseScript(
      "# a session\n"
      "frames 3\n"
      "\n"
      "tap Play Button\n"
      "press 10 20.5\n"
      "drag  300\t400 \n"
      "release\n"
      "key back\n"
      "key menu\n"
      "wait 0.25\n"
      "dump\n"
      "shot out/level 1.png\r\n");
  ASSERT_FALSE(s.error) << s.error->message;
  ASSERT_EQ(s.commands.size(), 10u);
  const auto& c = s.commands;
  EXPECT_EQ(c[0].kind, K::Frames);
  EXPECT_EQ(c[0].frames, 3);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].kind, K::Tap);
  EXPECT_EQ(c[1].text, "Play Button");
  EXPECT_EQ(c[1].line, 4);
  EXPECT_EQ(c[2].kind, K::Press);
  EXPECT_FLOAT_EQ(c[2].x, 10);
  EXPECT_FLOAT_EQ(c[2].y, 20.5f);
  EXPECT_EQ(c[3].kind, K::Drag);
  // The drag line has two spaces, a tab and a trailing space: any run of blanks parts the numbers,
  // and one at the end is no extra argument.
  EXPECT_FLOAT_EQ(c[3].x, 300);
  EXPECT_FLOAT_EQ(c[3].y, 400);
  EXPECT_EQ(c[4].kind, K::Release);
  EXPECT_EQ(c[5].key, ScriptCommand::KeyName::Back);
  EXPECT_EQ(c[6].key, ScriptCommand::KeyName::Menu);
  EXPECT_DOUBLE_EQ(c[7].seconds, 0.25);
  EXPECT_EQ(c[8].kind, K::Dump);
  EXPECT_EQ(c[9].kind, K::Shot);
  // The space inside the name is kept, while the carriage return of the "\r\n" ending is not part
  // of it.
  EXPECT_EQ(c[9].text, "out/level 1.png");
  EXPECT_EQ(c[9].line, 12);
}

TEST(ParseScript, AnEmptyScriptIsFine) {
  const ParsedScript s = ParseScript("\n# nothing\n\n");
  EXPECT_FALSE(s.error);
  EXPECT_TRUE(s.commands.empty());
}

TEST(ParseScript, StopsAtTheFirstBadLineWithItsNumber) {
  struct Case {
    const char* script;
    int line;
    const char* says;
  };
  // The last five scripts hold lines that are well formed alone and fail only for what came
  // before. A press must be open for drag and release, and must not be open for another press or a
  // tap.
  const Case cases[] = {
      {"frames 1\njump 3\n", 2, "unknown command \"jump\""},
      {"Tap Gem\n", 1, "unknown command"},
      {"tap\n", 1, "object name"},
      {"press 10\n", 1, "takes X Y"},
      {"press 10 20 30\n", 1, "takes X Y"},
      {"press 10 y\n", 1, "not two numbers"},
      {"press 10 nan\n", 1, "not two numbers"},
      {"press 10 20px\n", 1, "not two numbers"},
      {"press 1 1\nrelease now\n", 2, "no arguments"},
      {"dump all\n", 1, "no arguments"},
      {"key insert\n", 1, "back or menu"},
      {"key\n", 1, "back or menu"},
      {"pad x\n", 1, "a, b, start"},
      {"pad\n", 1, "a, b, start"},
      {"wait\n", 1, "SECONDS"},
      {"wait -1\n", 1, "seconds from 0"},
      {"wait 1e9\n", 1, "seconds from 0"},
      {"frames 2.5\n", 1, "whole number"},
      {"frames -1\n", 1, "whole number"},
      {"frames 99999999999\n", 1, "whole number"},
      {"shot\n", 1, "FILE.png"},
      {"shot picture.jpg\n", 1, "FILE.png"},
      {"\n\n\ndrag 1 2\n", 4, "drag with nothing pressed"},
      {"release\n", 1, "release with nothing pressed"},
      {"press 1 1\npress 2 2\n", 2, "already pressed"},
      {"press 1 1\ntap Gem\n", 2, "already pressed"},
      {"press 1 1\nrelease\nrelease\n", 3, "nothing pressed"},
  };
  for (const Case& c : cases) {
    const ParsedScript s = ParseScript(c.script);
    ASSERT_TRUE(s.error) << c.script;
    EXPECT_EQ(s.error->line, c.line) << c.script;
    EXPECT_NE(s.error->message.find(c.says), std::string::npos)
        << c.script << " -> " << s.error->message;
  }
}

TEST(ParseScript, ErrorsNameTheFileAndLine) {
  EXPECT_EQ(FormatScriptError("s.txt", ScriptError{3, "unknown command \"x\""}),
            "s.txt:3: unknown command \"x\"");
}

TEST(ParseScript, ReadsThePlayKeysAndTheHash) {
  const ParsedScript s =
      ParseScript("key up\nkey down\nkey left\nkey right\nkey enter\nkey space\nkey tab\nhash\n");
  ASSERT_FALSE(s.error) << s.error->message;
  using N = ScriptCommand::KeyName;
  const N want[] = {N::Up, N::Down, N::Left, N::Right, N::Enter, N::Space, N::Tab};
  ASSERT_EQ(s.commands.size(), 8u);
  // The wanted keys stand in the order of the script. The loop stops at 7 because the eighth
  // command, hash, carries no key.
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(s.commands[i].key, want[i]) << i;
  EXPECT_EQ(s.commands[7].kind, K::Hash);
}

}  // namespace
}  // namespace gf
