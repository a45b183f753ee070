#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/message.h"
#include "platform/object.h"

namespace gf {

// Easing curves; the shapes are tweeny's (Penner's) curves.
enum class Ease : uint8_t {
  Linear,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  QuartIn,
  QuartOut,
  QuartInOut,
  ExpoIn,
  ExpoOut,
  ExpoInOut,
  BackIn,
  BackOut,
  BackInOut,
};

// The eased fraction for progress t. t <= 0 gives exactly 0 and t >= 1
// exactly 1 (the exponential curves on their own stop 1/1024 short).
float EaseValue(Ease ease, float t);

enum class LoopType : uint8_t {
  None,      // one run
  Loop,      // each run starts again from the start value
  PingPong,  // runs go there and back, the way back is the way there reversed
};

enum class TweenChannel : uint8_t { Position, Scale, Rotation, Color, Value };
inline constexpr int kTweenChannels = 5;

// Targets per axis; an axis left empty keeps the target set before on the
// same component, and an axis never set is never written. For colour x, y,
// z, w are r, g, b, a; rotation and value use x only.
struct TweenAxes {
  std::optional<float> x, y, z, w;
};

// One channel of a Tweener: its settings and where its run stands. The start
// calls of Tweener return it so that settings chain:
//   Tween::Of(gem)->MoveTo(Vec2{x, y}, 0.25f, Ease::ExpoOut).OnComplete("OnPlayMove", 3);
// Settings may be changed in the frame a tween starts: it takes its start
// value, and its first step, in a later frame.
class TweenTrack {
 public:
  TweenTrack& SetDuration(float seconds);
  TweenTrack& SetDelay(float seconds);
  TweenTrack& SetEase(Ease ease);
  // plays: runs in all including the first, -1 for ever. Completion comes
  // after the last run only.
  TweenTrack& SetLoop(LoopType type, int plays = -1);
  // Position only: move the local position instead of the world position.
  TweenTrack& SetLocal(bool local);
  // Sent when the tween has landed on its target.
  TweenTrack& OnComplete(std::string_view message, MsgArg arg = {});
  // The same with a message declared once, for tweens started often (the
  // name is not looked up again at each start).
  TweenTrack& OnComplete(const Message<void>& message) { return Complete(message.id, {}); }
  template <class T>
  TweenTrack& OnComplete(const Message<T>& message, std::type_identity_t<T> arg) {
    return Complete(message.id, MsgArg(std::move(arg)));
  }
  // Sent on every step after the delay, the last one included, with a float:
  // the current value for value tweens, else the eased fraction of the run.
  TweenTrack& OnUpdate(std::string_view message);
  TweenTrack& OnUpdate(const Message<float>& message) {
    update_ = {message.id, true, {}};
    return *this;
  }
  // Where callbacks go; the tween's own object by default. A target that has
  // been destroyed by then gets nothing (the message counts as dropped).
  TweenTrack& SetCallbackTarget(Object* target);

  bool playing() const { return state_ == State::Running; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  Ease ease() const { return ease_; }
  LoopType loopType() const { return loop_; }
  // Value channel: the value of the latest step.
  float value() const { return current_; }

 private:
  friend class Tweener;
  TweenTrack& Complete(MsgId id, MsgArg arg) {
    complete_ = {id, true, std::move(arg)};
    return *this;
  }
  enum class State : uint8_t { Idle, Armed, Running };
  struct Callback {
    MsgId id;
    bool set = false;
    MsgArg arg;
  };

  State state_ = State::Idle;
  bool captured_ = false;  // start value taken
  bool local_ = false;
  bool targetSet_ = false;
  Ease ease_ = Ease::Linear;
  LoopType loop_ = LoopType::None;
  uint8_t mask_ = 0;  // axes this run writes
  int plays_ = -1;
  int run_ = 0;
  float duration_ = 0;
  float delay_ = 0;
  float current_ = 0;
  double elapsed_ = 0;  // in the current run, delay included
  uint64_t startFrame_ = 0;
  uint32_t generation_ = 0;  // bumped by every start and stop
  std::array<float, 4> from_{};
  std::array<float, 4> to_{};
  Callback complete_;
  Callback update_;
  ObjectRef target_;
};

// The tween component: five channels (position, scale, rotation, colour,
// free value), each running at most one tween at a time. Starting a channel
// again replaces its tween, from wherever the object stands. Tweens step in
// LateUpdate by the frame's scaled deltaTime; a tween started during frame N
// takes its first step in frame N + 1, so a tween of d seconds lands in the
// first frame at least d seconds of game time after the one it started in,
// the same rule as a routine's Wait(d). The landing step puts the exact
// target values, then sends the update and the completion callbacks.
class Tweener final : public ComponentT<Tweener> {
 public:
  // Start now, from the current value.
  TweenTrack& Move(TweenAxes to, float duration, Ease ease = Ease::Linear);
  TweenTrack& MoveTo(Vec2 xy, float duration, Ease ease = Ease::Linear);
  TweenTrack& MoveTo(Vec3 xyz, float duration, Ease ease = Ease::Linear);
  TweenTrack& Scale(TweenAxes to, float duration, Ease ease = Ease::Linear);
  TweenTrack& ScaleTo(Vec2 xy, float duration, Ease ease = Ease::Linear);
  TweenTrack& ScaleTo(Vec3 xyz, float duration, Ease ease = Ease::Linear);
  // Degrees about z (the local rotation); no wrap-around, 0 to 270 turns 270.
  TweenTrack& RotateTo(float degrees, float duration, Ease ease = Ease::Linear);
  TweenTrack& Tint(TweenAxes rgba, float duration, Ease ease = Ease::Linear);
  TweenTrack& ColorTo(Color c, float duration, Ease ease = Ease::Linear);
  TweenTrack& AlphaTo(float a, float duration, Ease ease = Ease::Linear);
  TweenTrack& ValueTo(float from, float to, float duration, Ease ease = Ease::Linear);

  // Sets targets without starting. A tween set up this way on a component
  // that has never played plays once by itself in the next frame, with the
  // settings it has by then; otherwise it waits for Play.
  TweenTrack& SetTargets(TweenChannel channel, TweenAxes to);
  TweenTrack& Track(TweenChannel channel) { return tracks_[Index(channel)]; }
  const TweenTrack& Track(TweenChannel channel) const { return tracks_[Index(channel)]; }
  // The target kept for an axis (0..3), if one was ever set.
  std::optional<float> Target(TweenChannel channel, int axis) const;

  // Starts the channel with its current settings and targets.
  TweenTrack& Play(TweenChannel channel);
  // Stops where it stands; no completion.
  void Stop(TweenChannel channel);
  void StopAll();
  // Holds every channel, keeping its progress.
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  bool paused() const { return paused_; }
  bool IsPlaying(TweenChannel channel) const { return Track(channel).playing(); }
  bool IsPlaying() const;
  // As good as a new component: stopped, no targets, no settings.
  void Reset();

  void LateUpdate() override;
  const char* TypeName() const override { return "Tweener"; }

 private:
  static constexpr size_t Index(TweenChannel c) { return static_cast<size_t>(c); }
  TweenTrack& Begin(TweenChannel channel, const TweenAxes& to, float duration, Ease ease);
  void Keep(TweenChannel channel, const TweenAxes& to);
  void Advance(TweenChannel channel, float dt);
  std::array<float, 4> Read(TweenChannel channel, bool local) const;
  void Write(TweenChannel channel, const TweenTrack& t, const std::array<float, 4>& v);

  std::array<TweenTrack, kTweenChannels> tracks_;
  std::array<std::array<float, 4>, kTweenChannels> targets_{};
  std::array<uint8_t, kTweenChannels> targetMask_{};
  uint64_t armedFrame_ = 0;
  bool fresh_ = true;  // nothing has played yet
  bool paused_ = false;
};

namespace Tween {
// The object's tween component, added when it has none; nullptr for no object.
Tweener* Of(Object* obj);
}  // namespace Tween

}  // namespace gf
