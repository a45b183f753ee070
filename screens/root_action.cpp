#include "screens/root_action.h"

#include "platform/runtime.h"

namespace gf {
namespace {

constexpr const char* kDirector = "GameDirector";
constexpr float kOff = 15;
constexpr float kSwipeTime = 1;
constexpr float kWarpTime = 0.1f;

// Neither report needs an answer (no director listens for "OnSwipePos", the
// title's none for "OnRestorePos"), so an unanswered one is not counted as a
// dropped message.
bool Answers(const Object& obj, MsgId id) {
  for (const auto& c : obj.components())
    if (const auto* e = c->Handlers().Find(id); e && e->call) return true;
  return false;
}

}  // namespace

void RootAction::Awake() {
  tweenMain = Tween::Of(gameObject());
}

void RootAction::Start() {
  gd = runtime().Find(kDirector);
}

void RootAction::Move(std::optional<float> x, std::optional<float> y, float seconds, Ease ease,
                      const char* completion) {
  tweenMain->Move({x, y, {}, {}}, seconds, ease).SetLocal(true).OnComplete(completion);
}

void RootAction::SwipeLeft() {
  Move(-kOff, {}, kSwipeTime, Ease::BackIn, "OnEndSwipe");
}
void RootAction::SwipeRight() {
  Move(kOff, {}, kSwipeTime, Ease::BackIn, "OnEndSwipe");
}
void RootAction::SwipeTop() {
  Move({}, kOff, kSwipeTime, Ease::BackIn, "OnEndSwipe");
}
void RootAction::SwipeDown() {
  Move({}, -kOff, kSwipeTime, Ease::BackIn, "OnEndSwipe");
}
void RootAction::WarpLeft() {
  Move(-kOff, {}, kWarpTime, Ease::BackIn, "OnEndSwipe");
}
void RootAction::WarpTop() {
  Move({}, kOff, kWarpTime, Ease::BackIn, "OnEndSwipe");
}
void RootAction::WarpRestore() {
  Move(0.0f, 0.0f, kWarpTime, Ease::BackOut, "OnEndRestore");
}
void RootAction::RestorePos() {
  Move(0.0f, 0.0f, kSwipeTime, Ease::BackIn, "OnEndRestore");
}

void RootAction::OnEndSwipe() {
  Report("OnSwipePos");
}
void RootAction::OnEndRestore() {
  Report("OnRestorePos");
}

void RootAction::Report(const char* message) {
  // Looked up again when there was none at Start or it has been replaced.
  Object* director = gd.Get();
  if (!director) gd = director = runtime().Find(kDirector);
  if (!director) return;
  const MsgId id = Intern(message);
  if (Answers(*director, id)) director->SendMessage(id, gameObject());
}

}  // namespace gf
