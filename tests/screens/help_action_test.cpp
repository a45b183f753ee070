/*
 * Taps through the three help pages and checks which one is in view, when the director hears that
 * help is closing, and when the pages go back to page one. Layout turns the page positions into
 * one string, so a single comparison covers all three. A tap turns the page at once, without a
 * frame step, while the reset after the last page needs frames to pass.
 */
#include "screens/help_action.h"

#include <gtest/gtest.h>

#include <string>

#include "panel_test_director.h"

namespace gf {
namespace {

using panels_test::RecordingDirector;
using panels_test::StepFor;

// Where each page stands: 0 in view, -100 out of view to the left.
std::string Layout(const Object* panel) {
  std::string out;
  for (const char* name : {"UIHelp1", "UIHelp2", "UIHelp3"}) {
    const Object* page = panel->GetChild(name);
    if (!out.empty()) out += ' ';
    out += page ? std::to_string(static_cast<int>(page->localPosition.x)) : "missing";
  }
  return out;
}

struct HelpPanel : testing::Test {
  // Declared first because the initializers of director and panel below already use it.
  Runtime rt;
  RecordingDirector* director = panels_test::MakeDirector(rt);
  Object* panel = rt.CreateObject("HelpObject");

  void SetUp() override {
    // The pages are in place before the action is added and gets its first frame.
    BuildHelpPages(rt, panel);
    panel->AddComponent<HelpAction>();
    rt.Step();
  }
  void Tap() { SendMessage(panel, "OnClicked", std::string("HelpObject")); }
};

TEST_F(HelpPanel, ThreeTapsShowPagesTwoAndThreeThenCloseAndOpeningAgainShowsPageOne) {
  EXPECT_EQ(Layout(panel), "0 -100 -100");
  Tap();
  EXPECT_EQ(Layout(panel), "-100 0 -100");
  Tap();
  EXPECT_EQ(Layout(panel), "-100 -100 0");
  EXPECT_EQ(director->Count("OnHelpOut"), 0);

  Tap();
  EXPECT_EQ(director->Count("OnHelpOut"), 1);
  EXPECT_EQ(Layout(panel), "-100 -100 0") << "page 3 stays while the panel slides out";
  StepFor(rt, 0.1);
  EXPECT_EQ(Layout(panel), "0 -100 -100");

  Tap();
  EXPECT_EQ(Layout(panel), "-100 0 -100");
}

TEST_F(HelpPanel, TapsWhileThePanelSlidesOutDoNotResetTwice) {
  Tap();
  Tap();
  Tap();
  rt.Step();
  Tap();  // a double tap on the last page
  Tap();
  StepFor(rt, 0.3);
  EXPECT_EQ(director->Count("OnHelpOut"), 1);
  // Had the late taps counted, page two or three would be in view here, or OnHelpOut would have
  // been heard again.
  EXPECT_EQ(Layout(panel), "0 -100 -100");
}

TEST_F(HelpPanel, WithoutADirectorThePagesStillTurnAndReset) {
  rt.Destroy(rt.Find("GameDirector"));
  rt.Step();
  for (int i = 0; i < 3; ++i) Tap();
  StepFor(rt, 0.1);
  EXPECT_EQ(Layout(panel), "0 -100 -100");
}

}  // namespace
}  // namespace gf
