/*
 * Animates an object's position, scale, rotation, colour or a plain number, with one track per
 * channel. A start call such as MoveTo stores its targets through Keep, resets the track's options
 * in Begin and sets it running in Play; the returned track can then be given a delay, loop or
 * callbacks. LateUpdate advances running tracks from the frame after their start, and Advance
 * reads the start value, eases, writes the result and sends messages. A generation number on each
 * track shows Advance whether a message handler restarted or stopped it.
 */
#include "platform/tween.h"

#include <tweeny/easing.h>

#include <typeinfo>

#include "platform/renderer.h"
#include "platform/runtime.h"

namespace gf {
namespace {

// Float steps of 1/30 s do not add up to round durations exactly; a run that
// is this close to its end has ended.
constexpr double kEps = 1e-6;

// Running the curve from 0 to 1 gives the eased fraction, which Advance applies to each axis.
template <class Curve>
float Run(const Curve& curve, float t) {
  return curve.run(t, 0.0f, 1.0f);
}

}  // namespace

float EaseValue(Ease ease, float t) {
  // The ends are exact whatever the curve. In between, the Back curves leave the range 0 to 1, so
  // callers must not count on a bounded result.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return Run(E::linear, t);
    case Ease::QuadIn:
      return Run(E::quadraticIn, t);
    case Ease::QuadOut:
      return Run(E::quadraticOut, t);
    case Ease::QuadInOut:
      return Run(E::quadraticInOut, t);
    case Ease::CubicIn:
      return Run(E::cubicIn, t);
    case Ease::CubicOut:
      return Run(E::cubicOut, t);
    case Ease::CubicInOut:
      return Run(E::cubicInOut, t);
    case Ease::QuartIn:
      return Run(E::quarticIn, t);
    case Ease::QuartOut:
      return Run(E::quarticOut, t);
    case Ease::QuartInOut:
      return Run(E::quarticInOut, t);
    case Ease::ExpoIn:
      return Run(E::exponentialIn, t);
    case Ease::ExpoOut:
      return Run(E::exponentialOut, t);
    case Ease::ExpoInOut:
      return Run(E::exponentialInOut, t);
    case Ease::BackIn:
      return Run(E::backIn, t);
    case Ease::BackOut:
      return Run(E::backOut, t);
    case Ease::BackInOut:
      return Run(E::backInOut, t);
  }
  return t;
}

TweenTrack& TweenTrack::SetDuration(float seconds) {
  duration_ = seconds;
  return *this;
}

TweenTrack& TweenTrack::SetDelay(float seconds) {
  delay_ = seconds;
  return *this;
}

TweenTrack& TweenTrack::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

// `plays` matters only with a loop type set; 0 or less then means for ever.
TweenTrack& TweenTrack::SetLoop(LoopType type, int plays) {
  loop_ = type;
  plays_ = plays;
  return *this;
}

TweenTrack& TweenTrack::SetLocal(bool local) {
  local_ = local;
  return *this;
}

TweenTrack& TweenTrack::OnComplete(std::string_view message, MsgArg arg) {
  return Complete(Intern(message), std::move(arg));
}

TweenTrack& TweenTrack::OnUpdate(std::string_view message) {
  update_ = {Intern(message), true, {}};
  return *this;
}

// Once this is called there is no falling back to the tween's own object: if the target yields
// null when a message is due, the message is noted as dropped.
TweenTrack& TweenTrack::SetCallbackTarget(Object* target) {
  target_ = target;
  targetSet_ = true;
  return *this;
}

// Only the axes given are stored, and earlier ones keep their bits. After a move with x, y and z,
// a move with x and y still has mask 7, so z heads for its old target again.
void Tweener::Keep(TweenChannel channel, const TweenAxes& to) {
  const size_t c = Index(channel);
  const std::optional<float>* axes[4] = {&to.x, &to.y, &to.z, &to.w};
  for (int a = 0; a < 4; ++a) {
    if (!*axes[a]) continue;
    targets_[c][static_cast<size_t>(a)] = **axes[a];
    targetMask_[c] = static_cast<uint8_t>(targetMask_[c] | (1u << a));
  }
}

// Empty for an axis outside 0..3 and for one that has been given no target.
std::optional<float> Tweener::Target(TweenChannel channel, int axis) const {
  const size_t c = Index(channel);
  if (axis < 0 || axis > 3 || !(targetMask_[c] & (1u << axis))) return std::nullopt;
  return targets_[c][static_cast<size_t>(axis)];
}

TweenTrack& Tweener::Begin(TweenChannel channel, const TweenAxes& to, float duration, Ease ease) {
  Keep(channel, to);
  TweenTrack& t = tracks_[Index(channel)];
  // A start call is a new tween: only the targets carry over.
  t.delay_ = 0;
  t.loop_ = LoopType::None;
  t.plays_ = -1;
  t.local_ = false;
  t.complete_ = {};
  t.update_ = {};
  t.target_ = {};
  t.targetSet_ = false;
  t.duration_ = duration;
  t.ease_ = ease;
  return Play(channel);
}

// Starts the channel from the beginning with the options it already has, so it can replay a
// finished tween or start an armed one.
TweenTrack& Tweener::Play(TweenChannel channel) {
  const size_t c = Index(channel);
  TweenTrack& t = tracks_[c];
  t.state_ = TweenTrack::State::Running;
  // LateUpdate skips a track in this frame, which leaves the caller time to chain options before
  // the first step.
  t.startFrame_ = gameObject() ? runtime().clock.frame : 0;
  t.elapsed_ = 0;
  t.run_ = 0;
  t.captured_ = channel == TweenChannel::Value;  // a value tween is given its start
  // The run works on copies, so SetTargets during it takes effect at the next Play.
  t.mask_ = targetMask_[c];
  t.to_ = targets_[c];
  ++t.generation_;
  // Any explicit start cancels the automatic start of armed channels in LateUpdate.
  fresh_ = false;
  WantLateUpdate(true);
  return t;
}

TweenTrack& Tweener::Move(TweenAxes to, float duration, Ease ease) {
  return Begin(TweenChannel::Position, to, duration, ease);
}

TweenTrack& Tweener::MoveTo(Vec2 xy, float duration, Ease ease) {
  return Move({xy.x, xy.y, {}, {}}, duration, ease);
}

TweenTrack& Tweener::MoveTo(Vec3 xyz, float duration, Ease ease) {
  return Move({xyz.x, xyz.y, xyz.z, {}}, duration, ease);
}

TweenTrack& Tweener::Scale(TweenAxes to, float duration, Ease ease) {
  return Begin(TweenChannel::Scale, to, duration, ease);
}

TweenTrack& Tweener::ScaleTo(Vec2 xy, float duration, Ease ease) {
  return Scale({xy.x, xy.y, {}, {}}, duration, ease);
}

TweenTrack& Tweener::ScaleTo(Vec3 xyz, float duration, Ease ease) {
  return Scale({xyz.x, xyz.y, xyz.z, {}}, duration, ease);
}

TweenTrack& Tweener::RotateTo(float degrees, float duration, Ease ease) {
  return Begin(TweenChannel::Rotation, {degrees, {}, {}, {}}, duration, ease);
}

TweenTrack& Tweener::Tint(TweenAxes rgba, float duration, Ease ease) {
  return Begin(TweenChannel::Color, rgba, duration, ease);
}

TweenTrack& Tweener::ColorTo(Color c, float duration, Ease ease) {
  return Tint({c.r, c.g, c.b, c.a}, duration, ease);
}

TweenTrack& Tweener::AlphaTo(float a, float duration, Ease ease) {
  return Tint({{}, {}, {}, a}, duration, ease);
}

TweenTrack& Tweener::ValueTo(float from, float to, float duration, Ease ease) {
  TweenTrack& t = Begin(TweenChannel::Value, {to, {}, {}, {}}, duration, ease);
  // Set after Begin, whose Play marks a value track as captured, so Advance does not read over
  // this start. `current_` holds it too, which keeps the value right during a delay.
  t.from_[0] = from;
  t.current_ = from;
  return t;
}

TweenTrack& Tweener::SetTargets(TweenChannel channel, TweenAxes to) {
  Keep(channel, to);
  TweenTrack& t = tracks_[Index(channel)];
  // Only an idle channel is armed; a running one plays on towards the targets it copied.
  if (t.state_ == TweenTrack::State::Idle) {
    t.state_ = TweenTrack::State::Armed;
    armedFrame_ = gameObject() ? runtime().clock.frame : 0;
    WantLateUpdate(true);
  }
  return t;
}

// Leaves the object as it stands and sends no completion message. The new generation also keeps an
// Advance that is in the middle of its update message from sending one.
void Tweener::Stop(TweenChannel channel) {
  TweenTrack& t = tracks_[Index(channel)];
  t.state_ = TweenTrack::State::Idle;
  ++t.generation_;
}

void Tweener::StopAll() {
  for (size_t c = 0; c < tracks_.size(); ++c) Stop(static_cast<TweenChannel>(c));
}

bool Tweener::IsPlaying() const {
  for (const auto& t : tracks_)
    if (t.playing()) return true;
  return false;
}

void Tweener::Reset() {
  for (auto& t : tracks_) {
    // The count carries on across the reset. Starting again from its initial value could match the
    // number an Advance on the stack remembers, and that call would take the track for its own.
    const uint32_t generation = t.generation_ + 1;
    t = TweenTrack{};
    t.generation_ = generation;
  }
  targets_ = {};
  targetMask_ = {};
  fresh_ = true;
  paused_ = false;
}

// `local` matters for position only; scale and rotation are read as local values in either case.
// Colour comes from the first renderer found, or is white without one.
std::array<float, 4> Tweener::Read(TweenChannel channel, bool local) const {
  const Object& o = *gameObject();
  switch (channel) {
    case TweenChannel::Position: {
      const Vec3 p = local ? o.localPosition : o.position();
      return {p.x, p.y, p.z, 0};
    }
    case TweenChannel::Scale:
      return {o.localScale.x, o.localScale.y, o.localScale.z, 0};
    case TweenChannel::Rotation:
      return {o.localRotation, 0, 0, 0};
    case TweenChannel::Color:
      for (const auto& c : o.components())
        if (const Renderer* r = AsRenderer(c.get()))
          return {r->color.r, r->color.g, r->color.b, r->color.a};
      return {1, 1, 1, 1};
    case TweenChannel::Value:
      return {tracks_[Index(channel)].current_, 0, 0, 0};
  }
  return {};
}

void Tweener::Write(TweenChannel channel, const TweenTrack& t, const std::array<float, 4>& v) {
  Object& o = *gameObject();
  const uint8_t m = t.mask_;
  auto put = [m, &v](float* dst, int axes) {
    for (int a = 0; a < axes; ++a)
      if (m & (1u << a)) dst[a] = v[static_cast<size_t>(a)];
  };
  switch (channel) {
    case TweenChannel::Position: {
      // Starts from the present value, so axes outside the mask keep whatever other code has set
      // since the last step.
      const Vec3 p = t.local_ ? o.localPosition : o.position();
      float xyz[3] = {p.x, p.y, p.z};
      put(xyz, 3);
      if (t.local_)
        o.localPosition = {xyz[0], xyz[1], xyz[2]};
      else
        o.SetPosition({xyz[0], xyz[1], xyz[2]});
      break;
    }
    case TweenChannel::Scale: {
      float xyz[3] = {o.localScale.x, o.localScale.y, o.localScale.z};
      put(xyz, 3);
      o.localScale = {xyz[0], xyz[1], xyz[2]};
      break;
    }
    case TweenChannel::Rotation:
      if (m & 1u) o.localRotation = v[0];
      break;
    case TweenChannel::Color:
      // Every renderer on the object gets the masked parts, though the start came from the first
      // alone. An alpha tween has mask 8 and leaves each renderer's own red, green and blue.
      for (const auto& c : o.components()) {
        Renderer* r = AsRenderer(c.get());
        if (!r) continue;
        float rgba[4] = {r->color.r, r->color.g, r->color.b, r->color.a};
        put(rgba, 4);
        r->color = {rgba[0], rgba[1], rgba[2], rgba[3]};
      }
      break;
    case TweenChannel::Value:
      tracks_[Index(channel)].current_ = v[0];
      break;
  }
}

void Tweener::Advance(TweenChannel channel, float dt) {
  TweenTrack& t = tracks_[Index(channel)];
  t.elapsed_ += dt;
  if (t.elapsed_ + kEps < t.delay_) return;
  // The start is read once the delay is over, so movement during the wait is taken into account.
  if (!t.captured_) {
    t.from_ = Read(channel, t.local_);
    t.captured_ = true;
  }

  const double d = t.duration_;
  double runTime = t.elapsed_ - t.delay_;
  bool done = false;
  const bool forEver = t.loop_ != LoopType::None && t.plays_ <= 0;
  if (d <= 0) {
    // A zero-length tween lands at once; one looping for ever stays landed.
    done = !forEver;
    // Jumps to the last run so that the direction below is right: a PingPong of 2 plays ends on
    // run 1, backward, at the start value.
    if (done && t.loop_ != LoopType::None) t.run_ = t.plays_ - 1;
  } else {
    // A long step may cross several runs. With 2 plays of 1 s and runTime 2.5, the first pass
    // moves to run 1 with 1.5 left, and the second finds the last play over.
    while (runTime + kEps >= d) {
      if (t.loop_ == LoopType::None || (!forEver && t.run_ + 1 >= t.plays_)) {
        done = true;
        break;
      }
      ++t.run_;
      t.elapsed_ -= d;  // the delay is kept in elapsed, so it is waited once
      runTime -= d;
    }
  }

  const bool backward = t.loop_ == LoopType::PingPong && t.run_ % 2 == 1;
  float eased;
  if (done || d <= 0) {
    eased = backward ? 0.0f : 1.0f;
  } else {
    const float f = static_cast<float>(runTime / d);
    // A backward run retraces the same curve: a quarter of the way in, it shows the value at 0.75.
    eased = backward ? EaseValue(t.ease_, 1 - f) : EaseValue(t.ease_, f);
  }
  std::array<float, 4> v{};
  for (size_t a = 0; a < 4; ++a) {
    if (eased == 1.0f)
      v[a] = t.to_[a];  // exact, whatever the curve's rounding
    else if (eased == 0.0f)
      v[a] = t.from_[a];
    else
      v[a] = t.from_[a] + (t.to_[a] - t.from_[a]) * eased;
  }
  Write(channel, t, v);

  // Callbacks last, with the track already in its new state: a handler may
  // start this channel again (the next queued move) or stop it.
  const uint32_t generation = t.generation_;
  // Set before any message, so a handler that starts the channel again is not overwritten with
  // Idle afterwards.
  if (done) t.state_ = TweenTrack::State::Idle;
  Object* to = t.targetSet_ ? t.target_.Get() : gameObject();
  auto send = [&](const TweenTrack::Callback& cb, const MsgArg& arg) {
    if (to)
      to->SendMessage(cb.id, arg);
    else
      runtime().NoteDropped(NameOf(cb.id));
  };
  if (t.update_.set) {
    // Sent from a copy, because a handler that starts the channel again makes Begin clear the
    // stored callback.
    const TweenTrack::Callback cb = t.update_;
    send(cb, channel == TweenChannel::Value ? t.current_ : eased);
    // The handler restarted or stopped the track, so the completion of the old run is no longer
    // due.
    if (t.generation_ != generation) return;
  }
  if (done && t.complete_.set) {
    const TweenTrack::Callback cb = t.complete_;
    send(cb, cb.arg);
  }
}

void Tweener::LateUpdate() {
  if (paused_) return;
  const Clock& clock = runtime().clock;
  // Targets set without a start call play by themselves one frame later, as long as nothing was
  // started explicitly since the last Reset.
  if (fresh_ && clock.frame > armedFrame_) {
    bool any = false;
    for (size_t c = 0; c < tracks_.size(); ++c) {
      if (tracks_[c].state_ != TweenTrack::State::Armed) continue;
      // Play records the present frame, which would make the loop below skip the track; the arming
      // frame lets it take its first step now.
      Play(static_cast<TweenChannel>(c)).startFrame_ = armedFrame_;
      any = true;
    }
    if (any) fresh_ = false;
  }
  for (size_t c = 0; c < tracks_.size(); ++c) {
    const TweenTrack& t = tracks_[c];
    if (t.state_ == TweenTrack::State::Running && t.startFrame_ != clock.frame)
      Advance(static_cast<TweenChannel>(c), clock.deltaTime);
  }
  // With every channel idle only a Play or SetTargets gives it work again,
  // and both ask for LateUpdate.
  bool idle = true;
  // An armed track counts as work, so LateUpdate stays wanted until it is started or stopped.
  for (const auto& t : tracks_) idle = idle && t.state_ == TweenTrack::State::Idle;
  if (idle) WantLateUpdate(false);
}

namespace Tween {
// Finds the object's Tweener or adds one, so the result is null only for a null object.
Tweener* Of(Object* obj) {
  if (!obj) return nullptr;
  // The class is final: a look at each component's type finds what a cast
  // would, without the cast's search on every component of an object that
  // has none yet (most objects asked, the first time).
  for (const auto& c : obj->components())
    if (typeid(*c) == typeid(Tweener)) return static_cast<Tweener*>(c.get());
  return obj->AddComponent<Tweener>();
}
}  // namespace Tween

}  // namespace gf
