/*
 * Checks how the loading window and a plain layer answer "SwipeLeft". The window spins its
 * spinner, slides 12 units left in a second, then sends PlayScenario to the director once and
 * removes itself. A layer slides 17 units, stays in the scene and sends nothing. The last test
 * puts both actions on one object, where the window's slide has to win.
 */
#include "screens/loading_action.h"

#include <gtest/gtest.h>

#include "panel_test_director.h"
#include "screens/layer_action.h"

namespace gf {
namespace {

using panels_test::Frames;
using panels_test::RecordingDirector;
using panels_test::StepFor;
using panels_test::StepFrames;

struct Window {
  Object* wnd;
  Object* spinner;
};

Window MakeLoadingWnd(Runtime& rt) {
  Object* wnd = rt.CreateObject("LoadingWnd");
  wnd->localPosition = {3.5f, 4.5f, -5};
  Object* spinner = rt.CreateObject("Spinner", wnd);
  wnd->AddComponent<LoadingAction>();
  return {wnd, spinner};
}

TEST(LoadingAction, SpinsUntilSlidAwayThenHandsOverOnceAndGoes) {
  Runtime rt;
  RecordingDirector* director = panels_test::MakeDirector(rt);
  auto [wnd, spinner] = MakeLoadingWnd(rt);
  const ObjectRef ref = wnd;

  StepFor(rt, 1);  // the level is being prepared
  EXPECT_LT(spinner->localRotation, -200.0f) << "turns 30 degrees every 0.07 s";
  // The spinner jumps in whole steps of 30 degrees, so no remainder is left at any moment.
  EXPECT_EQ(std::fmod(spinner->localRotation, 30.0f), 0.0f);

  SendMessage(wnd, "SwipeLeft");
  // One frame short of the full second, so the step below is the one that completes the slide.
  StepFrames(rt, Frames(1) - 1);
  EXPECT_EQ(director->Count("PlayScenario"), 0) << "handed over before it has gone";
  rt.Step();
  EXPECT_FLOAT_EQ(wnd->localPosition.x, 3.5f - 12);
  EXPECT_FLOAT_EQ(wnd->localPosition.y, 4.5f);

  StepFor(rt, 0.1);  // the spinner routine's next step
  EXPECT_EQ(director->Count("PlayScenario"), 1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(rt.Find("Spinner"), nullptr);
  StepFor(rt, 1);
  // Another second on, the count is still one: the handover does not repeat.
  EXPECT_EQ(director->Count("PlayScenario"), 1);
}

TEST(LoadingAction, AToldSwipeBeforeItsFirstFrameStillHandsOver) {
  Runtime rt;
  RecordingDirector* director = panels_test::MakeDirector(rt);
  Object* wnd = MakeLoadingWnd(rt).wnd;
  // Sent before any step, so the message arrives before the window has had a frame.
  SendMessage(wnd, "SwipeLeft");
  // Covers the 1 s slide and leaves 0.2 s for the spinner routine to take its next step and hand
  // over.
  StepFor(rt, 1.2);
  EXPECT_EQ(director->Count("PlayScenario"), 1);
  EXPECT_EQ(rt.Find("LoadingWnd"), nullptr);
}

TEST(LayerAction, SlidesItsOwnLayerByItsOwnDistanceAndSaysNothing) {
  Runtime rt;
  RecordingDirector* director = panels_test::MakeDirector(rt);
  Object* layer = rt.CreateObject("LoadingLayer");
  layer->localPosition = {3.5f, 4.5f, -4};
  layer->AddComponent<LayerAction>();
  rt.Step();
  SendMessage(layer, "SwipeLeft");
  StepFor(rt, 1);
  EXPECT_FLOAT_EQ(layer->localPosition.x, 3.5f - 17);
  StepFor(rt, 1);
  // Nothing of any name reached the director, not just no PlayScenario.
  EXPECT_TRUE(director->heard.empty());
  EXPECT_NE(rt.Find("LoadingLayer"), nullptr);
}

TEST(LayerAction, OnTheLoadingWindowLeavesTheSlideAndHandOverToIt) {
  // Both answer "SwipeLeft"; whichever is asked first, the window's own
  // slide must run to its end, or the level would never start.
  for (const bool layerFirst : {true, false}) {
    SCOPED_TRACE(layerFirst);
    Runtime rt;
    RecordingDirector* director = panels_test::MakeDirector(rt);
    Object* wnd = rt.CreateObject("LoadingWnd");
    wnd->localPosition = {3.5f, 4.5f, -5};
    // The order of adding decides which action is asked first, so both orders are tried.
    if (layerFirst) wnd->AddComponent<LayerAction>();
    wnd->AddComponent<LoadingAction>();
    if (!layerFirst) wnd->AddComponent<LayerAction>();
    const ObjectRef ref = wnd;
    rt.Step();
    SendMessage(wnd, "SwipeLeft");
    StepFor(rt, 1);
    // The window must outlive its slide until the handover; the ASSERT also guards the read of its
    // position below.
    ASSERT_TRUE(ref);
    // The distance tells whose slide ran: 3.5 - 12 = -8.5 is the window's, while the layer's 17
    // would end at -13.5.
    EXPECT_FLOAT_EQ(wnd->localPosition.x, 3.5f - 12);
    StepFor(rt, 0.1);
    EXPECT_EQ(director->Count("PlayScenario"), 1);
    EXPECT_FALSE(ref);
  }
}

}  // namespace
}  // namespace gf
