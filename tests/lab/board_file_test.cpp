/*
 * Checks the text notation of a lab board in both directions, token by token and as whole files,
 * and the text form of a swap argument. Tokens are parsed and formatted back, boards are read into
 * a layout whose cells are picked out by x and y, and broken input has to be refused, for tokens
 * with a reason and for files with a line number. All input is held in strings, so no game world
 * or file on disk is involved.
 */
#include "board/board_file.h"

#include <gtest/gtest.h>

#include <string>

#include "lab/lab_command.h"

namespace gf {
namespace {

TEST(BoardFile, EveryTokenFormReadsBackAsWritten) {
  for (const char* text : {".", "#", "=", "1", "20", "7*", "3+", "12@", "5f", "5b", "9*f", "2@b",
                           "P", "Pf", "S", "Sb"}) {
    std::string why;
    auto t = ParseBoardToken(text, why);
    ASSERT_TRUE(t) << text << ": " << why;
    EXPECT_EQ(FormatBoardToken(*t), text);
  }
  // The parts of a token come in a fixed order: in "12@b" the kind 12 is followed by the essence
  // mark @ and then the hazard mark b. The reverse order is refused, as "1f*" shows in the next
  // test.
  std::string why;
  auto t = ParseBoardToken("12@b", why);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->gem, E_ColorType::ORB12);
  EXPECT_EQ(t->essence, EN_ESNC::ALL_SAME);
  EXPECT_EQ(t->hazard, kHazardBound);
  auto wall = ParseBoardToken("#", why);
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->block, EN_BLK::WALL);
  EXPECT_EQ(wall->gem, E_ColorType::NONE);
}

TEST(BoardFile, RefusesTokensTheRulesCannotHold) {
  // Near misses of the accepted forms: 0 and 21 lie just outside the kinds 1 to 20, and P* puts an
  // essence on a pearl, which may carry a hazard (Pf) but no essence.
  for (const char* text :
       {"0", "21", "05", "x", "1**", "1f*", "1fb", ".*", "#f", "=+", "P*", "S@", "123", "-1"}) {
    std::string why;
    EXPECT_FALSE(ParseBoardToken(text, why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

TEST(BoardFile, TopRowFirstWithCommentsAndBlankLinesSkipped) {
  BoardFileError error;
  auto layout = ParseBoardText(R"(; a comment before the board
1 . . . . 2
. . . . . .

  ; an indented comment
. . . . . .
. . . . . .
. . . . . .
. . . . . .
3* . . . . 4f
)",
                               error);
  ASSERT_TRUE(layout) << error.message;
  // The first row of text is y 6 and the last is y 0, so At(0, 6) is the 1 of the top line and
  // At(0, 0) the 3* of the bottom one.
  EXPECT_EQ(layout->At(0, 6).gem, E_ColorType::RED);
  EXPECT_EQ(layout->At(5, 6).gem, E_ColorType::ORG);
  EXPECT_EQ(layout->At(0, 0).essence, EN_ESNC::SPLASH_SQR);
  EXPECT_EQ(layout->At(5, 0).hazard, kHazardFrozen);
}

struct BadFile {
  const char* text;
  int line;
};

TEST(BoardFile, MalformedFilesNameTheirLine) {
  const BadFile cases[] = {
      {"; header\n1 2 3 4 5\n", 2},                    // five tokens
      {". . . . . .\n. . . . . . .\n", 2},             // seven tokens
      {". . . . . .\n. . . . . .\n. . . q . .\n", 3},  // bad token
      {". . . . . .\n. . . . . .\n", 3},               // ends after two rows
      {". . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n"
       ". . . . . .\n. . . . . .\n. . . . . .\n; fine\n1 . . . . .\n",
       9},  // an eighth row
  };
  for (const BadFile& c : cases) {
    BoardFileError error;
    EXPECT_FALSE(ParseBoardText(c.text, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text << " -> " << error.message;
  }
}

TEST(LabSwapArgument, ParsesCellAndDirection) {
  LabSwapArg a;
  std::string why;
  ASSERT_TRUE(ParseLabSwap("2,4,DOWN", a, why)) << why;
  EXPECT_EQ(a.x, 2);
  EXPECT_EQ(a.y, 4);
  EXPECT_EQ(a.dir, DC::DOWN);
  for (const char* bad : {"2,4", "2,4,down", "a,4,UP", "2,,UP", "-1,3,LEFT", "2;4;UP", "2,4,UP,1"})
    EXPECT_FALSE(ParseLabSwap(bad, a, why)) << bad;
}

}  // namespace
}  // namespace gf
