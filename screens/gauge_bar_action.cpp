/*
 * Runs the bar through two chained tweens, where the end of the fill starts the drain and the end
 * of the drain reports the combo's end to the director.
 */
#include "screens/gauge_bar_action.h"

#include "platform/runtime.h"
#include "platform/tween.h"

namespace gf {

void GaugeBarAction::Awake() {
  gd = runtime().Find("GameDirector");
  tweenMain = Tween::Of(gameObject());
}

void GaugeBarAction::Action() {
  tweenMain->StopAll();
  // The fill takes peakTime from any width, so an undisturbed default run lasts 0.3 + 1.7 = 2
  // seconds.
  tweenMain->Scale({.x = 1.0f}, peakTime, Ease::Linear).OnComplete("OnPeak");
}

void GaugeBarAction::Pause() {
  tweenMain->Pause();
}

void GaugeBarAction::Resume() {
  tweenMain->Resume();
}

void GaugeBarAction::OnPeak() {
  tweenMain->Scale({.x = 0.0f}, restoreTime, Ease::ExpoIn).OnComplete("OnCoolDown");
}

void GaugeBarAction::OnCoolDown() {
  // The bar may be laid out before the director exists.
  if (!gd) gd = runtime().Find("GameDirector");
  SendMessage(gd.Get(), "OnEndCombo");
}

}  // namespace gf
