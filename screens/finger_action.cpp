/*
 * Moves a tutorial finger over the board by messages. MoveFinger turns a board index into a world
 * position and queues it; the front of the queue is the slide in progress, and its completion
 * message, OnPlayMove, drops it and starts the next. A press creates a child from the same
 * template, so this class also runs on the marker.
 */
#include "screens/finger_action.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "levels/tutorial_host.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/tween.h"

namespace gf {
namespace {

// The picture is 1.25 by 1.5 units; the tip of the index finger is its pivot.
constexpr Vec2 kFingerSize{1.25f, 1.5f};
// The press marker is a second finger, on the cell's centre just behind the
// first, drawn as a faint echo so that the finger seems to push in.
constexpr Vec3 kMarkerOffset{0, FingerAction::kBelowCentre, 0.1f};
constexpr Color kMarkerTint{0.6f, 0.95f, 1.0f, 0.45f};

std::string PosText(Vec3 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return buf;
}

}  // namespace

void FingerAction::DeclareMessages(MessageTable<FingerAction>& t) {
  t.On(kAppear.name, &FingerAction::Appear);
  t.On(kMoveFinger.name, &FingerAction::MoveFinger);
  t.On(kActiveFinger.name, &FingerAction::ActiveFinger);
  t.On("OnPlayMove", &FingerAction::OnPlayMove);
}

void FingerAction::Awake() {
  tweenMain = Tween::Of(gameObject());
  mMoves.clear();
  touchPointer = {};
}

// A marker's parent is itself a finger, which is how the copy knows to take the faint tint; the
// main finger returns early.
void FingerAction::Start() {
  Object* parent = gameObject()->parent();
  if (!parent || !parent->GetComponent<FingerAction>()) return;
  if (auto* sprite = gameObject()->GetComponent<SpriteRenderer>()) sprite->color = kMarkerTint;
}

// Index (2, 3) gives (3, 3.5, -4); the z of pos is ignored.
Vec3 FingerAction::GetPos(Vec3 pos) {
  return {pos.x + 1, pos.y + 1 - kBelowCentre, kDepth};
}

void FingerAction::Appear(Vec3 pos) {
  const Vec3 at = GetPos(pos);
  tweenMain->SetTargets(TweenChannel::Position, {at.x, at.y, at.z})
      .SetDuration(0)
      .SetEase(Ease::Linear);
}

void FingerAction::MoveFinger(Vec3 pos) {
  mMoves.push_back(GetPos(pos));
  // A queue of one means nothing was sliding; otherwise OnPlayMove gets to the new target in turn.
  if (mMoves.size() == 1) PlayMove(mMoves.front());
}

// Takes a world position, not a board index, and starts no slide itself.
void FingerAction::AppendMove(Vec3 toPos) {
  mMoves.push_back(toPos);
}

void FingerAction::PlayMove(Vec3 toPos) {
  if (toPos == gameObject()->position())
    Log::Error("<color=red>PlayMove failed!!!!!! </color>" + PosText(toPos));
  tweenMain->Move({.x = toPos.x, .y = toPos.y}, kMoveSeconds, Ease::Linear)
      .OnComplete("OnPlayMove");
}

void FingerAction::OnPlayMove() {
  // The target stays queued while its slide runs, so that MoveFinger can tell the finger is busy.
  if (!mMoves.empty()) mMoves.pop_front();
  if (!mMoves.empty()) PlayMove(mMoves.front());
}

void FingerAction::ActiveFinger(bool toggle) {
  if (toggle) {
    // A repeated press keeps the existing marker, so one release is enough to remove it.
    if (touchPointer) return;
    touchPointer = runtime().Instantiate(kFingerTemplate, gameObject()->position() + kMarkerOffset,
                                         gameObject());
    return;
  }
  if (Object* marker = touchPointer.Get()) runtime().Destroy(marker);
  touchPointer = {};
}

void FingerAction::DumpState(nlohmann::json& out) const {
  out["moves"] = mMoves.size();
  out["pressed"] = static_cast<bool>(touchPointer);
}

Object* MakeFingerObject(Runtime& rt) {
  Object* finger = rt.CreateObject(kFingerTemplate);
  auto* sprite = finger->AddComponent<SpriteRenderer>();
  sprite->picture = kFingerTemplate;
  sprite->size = kFingerSize;
  finger->AddComponent<FingerAction>();
  return finger;
}

void RegisterFingerTemplate(Runtime& rt) {
  rt.RegisterTemplate(kFingerTemplate, MakeFingerObject);
}

}  // namespace gf
