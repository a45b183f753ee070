#include "platform/pad_input.h"

#include <gtest/gtest.h>

#include <string>

namespace gf {
namespace {

// The arrows pressed this frame, as letters: "U", "DR", "" …
std::string Arrows(const Input& in) {
  std::string s;
  if (in.keyUp) s += 'U';
  if (in.keyDown) s += 'D';
  if (in.keyLeft) s += 'L';
  if (in.keyRight) s += 'R';
  return s;
}

class PadInputTest : public ::testing::Test {
 protected:
  // Starts the next frame and returns its arrows.
  std::string Frame() {
    in.BeginFrame();
    pad.BeginFrame(in);
    return Arrows(in);
  }
  PadInput pad;
  Input in;
};

TEST_F(PadInputTest, ButtonsPressTheKeysTheyStandFor) {
  struct Case {
    PadButton button;
    bool Input::*field;
  };
  for (const Case c : {Case{PadButton::A, &Input::keyEnter}, Case{PadButton::B, &Input::backKey},
                       Case{PadButton::Start, &Input::padStart}}) {
    Frame();
    pad.Button(c.button, true, in);
    EXPECT_TRUE(in.*c.field) << static_cast<int>(c.button);
    // Held, a button presses once.
    for (int i = 0; i < 40; ++i) {
      Frame();
      ASSERT_FALSE(in.*c.field) << static_cast<int>(c.button);
    }
    pad.Button(c.button, false, in);
    EXPECT_FALSE(in.*c.field);
  }
}

TEST_F(PadInputTest, AHeldDirectionRepeatsAfterADelayThenSteadily) {
  Frame();
  pad.Button(PadButton::Left, true, in);
  EXPECT_EQ(Arrows(in), "L");
  std::string seen;
  for (int f = 1; f <= PadInput::kRepeatDelay + 2 * PadInput::kRepeatEvery; ++f)
    if (!Frame().empty()) seen += std::to_string(f) + ' ';
  const int d = PadInput::kRepeatDelay, e = PadInput::kRepeatEvery;
  EXPECT_EQ(seen, std::to_string(d) + ' ' + std::to_string(d + e) + ' ' +
                      std::to_string(d + 2 * e) + ' ');
  pad.Button(PadButton::Left, false, in);
  for (int f = 0; f < 30; ++f) ASSERT_EQ(Frame(), "");
}

TEST_F(PadInputTest, TheStickCountsOnlyOutsideItsDeadZoneWithALowerLetGo) {
  struct Step {
    float x, y;
    const char* arrows;  // pressed by this move
  };
  const Step steps[] = {
      {0.2f, 0.0f, ""},    // resting near the middle
      {0.45f, 0.1f, ""},   // still inside the dead zone
      {0.6f, 0.1f, "R"},   // out: right
      {0.4f, 0.1f, ""},    // back in a little: still held, no new press
      {0.3f, 0.1f, ""},    // let go
      {0.45f, 0.0f, ""},   // has to go past the dead zone again
      {0.2f, -0.9f, "U"},  // up is negative y
      {0.95f, -0.9f, "R"},  // the larger deflection wins
      {0.95f, 0.99f, "D"},
  };
  for (const Step& s : steps) {
    Frame();
    pad.StickX(s.x, in);
    pad.StickY(s.y, in);
    EXPECT_EQ(Arrows(in), s.arrows) << s.x << ", " << s.y;
  }
}

TEST_F(PadInputTest, TheDpadBeatsTheStickAndAPulledPadLetsGo) {
  Frame();
  pad.StickY(1.0f, in);
  EXPECT_EQ(Arrows(in), "D");
  Frame();
  pad.Button(PadButton::Up, true, in);
  EXPECT_EQ(Arrows(in), "U");
  Frame();
  pad.Button(PadButton::Up, false, in);
  // The stick, still held, takes over again at once.
  EXPECT_EQ(Arrows(in), "D");
  pad.ReleaseAll();
  for (int f = 0; f < 30; ++f) ASSERT_EQ(Frame(), "");
}

}  // namespace
}  // namespace gf
