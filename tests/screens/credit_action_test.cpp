/*
 * Checks the two-page credits panel: click messages turn its pages, a stub device supplies the
 * version text, and a recording director counts the message that closes it. The tests see which
 * page is up from the pages' x positions, written as a short string.
 */
#include "screens/credit_action.h"

#include <gtest/gtest.h>

#include <string>

#include "panel_test_director.h"
#include "platform/services.h"
#include "platform/text_renderer.h"

namespace gf {
namespace {

using panels_test::RecordingDirector;
using panels_test::StepFor;

// A fixed version text lets the label be compared exactly; the other answers are inert.
class VersionedDevice final : public Device {
 public:
  bool OpenURL(std::string_view) override { return false; }
  void Quit() override {}
  bool QuitRequested() const override { return false; }
  std::string VersionText() const override { return "2.3.4"; }
  double TimeSinceStart() const override { return 0; }
};

// Where each page stands: 0 in view, -100 out of view to the left.
std::string Layout(const Object* panel) {
  std::string out;
  for (const char* name : {"UICredit1", "UICredit2"}) {
    const Object* page = panel->GetChild(name);
    if (!out.empty()) out += ' ';
    out += page ? std::to_string(static_cast<int>(page->localPosition.x)) : "missing";
  }
  return out;
}

struct CreditPanel : testing::Test {
  VersionedDevice device;
  Runtime rt;
  RecordingDirector* director = panels_test::MakeDirector(rt);
  Object* panel = rt.CreateObject("CreditObject");

  void SetUp() override {
    SetDevice(&device);
    BuildCreditPages(rt, panel);
    panel->AddComponent<CreditAction>();
    rt.Step();
  }
  // The device is a member of this fixture, so the global pointer must not outlive it.
  void TearDown() override { SetDevice(nullptr); }
  void Tap() { SendMessage(panel, "OnClicked", std::string("CreditObject")); }
};

TEST_F(CreditPanel, ShowsTheProgramsVersion) {
  const Object* label = rt.Find("UILabelVersion");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<TextRenderer>()->text, "V. 2.3.4");
}

TEST_F(CreditPanel, TwoTapsCloseAndThePagesStartOverAfterTheSlide) {
  EXPECT_EQ(Layout(panel), "0 -100");
  Tap();
  EXPECT_EQ(Layout(panel), "-100 0");
  EXPECT_EQ(director->Count("OnCreditOut"), 0);

  Tap();
  // The second tap reports the close at once, but the pages keep their places until the panel has
  // slid out.
  EXPECT_EQ(director->Count("OnCreditOut"), 1);
  EXPECT_EQ(Layout(panel), "-100 0");
  rt.Step();
  Tap();  // while sliding out: ignored
  StepFor(rt, 0.1);
  // Had the tap during the slide counted, the pages or the close count would differ here.
  EXPECT_EQ(Layout(panel), "0 -100");
  EXPECT_EQ(director->Count("OnCreditOut"), 1);

  Tap();
  EXPECT_EQ(Layout(panel), "-100 0");
}

}  // namespace
}  // namespace gf
