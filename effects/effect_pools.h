#pragma once

#include <deque>

#include "platform/component.h"
#include "platform/message.h"

namespace gf {

// How an effect actor goes back to its pool: by name, to the director's
// object, with itself as the argument.
inline const Message<Object*> kPushBurstAnim{"PushBurstAnim"};
inline const Message<Object*> kPushSmokeAnim{"PushSmokeAnim"};
inline const Message<Object*> kPushCWaveAnim{"PushCWaveAnim"};
inline const Message<Object*> kPushPointAnim{"PushPointAnim"};

// The idle board effects of the game screen, one list per kind, taken from
// the front and refilled at the back. It sits on the director's object
// ("GameDirector"), which fills it while preparing the level; the actors
// return themselves by the messages above.
class EffectPools : public ComponentT<EffectPools> {
 public:
  static void DeclareMessages(MessageTable<EffectPools>& t) {
    t.On(kPushBurstAnim.name, &EffectPools::PushBurstAnim);
    t.On(kPushSmokeAnim.name, &EffectPools::PushSmokeAnim);
    t.On(kPushCWaveAnim.name, &EffectPools::PushCWaveAnim);
    t.On(kPushPointAnim.name, &EffectPools::PushPointAnim);
  }

  static constexpr int kSmokeAnims = 10;
  static constexpr int kCWaveAnims = 10;

  std::deque<Object*> mBurstAnims;
  std::deque<Object*> mSmokeAnims;
  std::deque<Object*> mCWaveAnims;
  std::deque<Object*> mPointAnims;

  // The front object, or nullptr when the pool is empty.
  Object* PopBurstAnim() { return Pop(mBurstAnims); }
  Object* PopSmokeAnim() { return Pop(mSmokeAnims); }
  Object* PopCWaveAnim() { return Pop(mCWaveAnims); }
  Object* PopPointAnim() { return Pop(mPointAnims); }

  // Appends at the back. An object already listed stays listed once: a
  // touch wave can finish twice for one touch.
  void PushBurstAnim(Object* anim) { Push(mBurstAnims, anim); }
  void PushSmokeAnim(Object* anim) { Push(mSmokeAnims, anim); }
  void PushCWaveAnim(Object* anim) { Push(mCWaveAnims, anim); }
  void PushPointAnim(Object* anim) { Push(mPointAnims, anim); }

  void DumpState(nlohmann::json& out) const override;
  const char* TypeName() const override { return "EffectPools"; }

 private:
  static Object* Pop(std::deque<Object*>& pool);
  static void Push(std::deque<Object*>& pool, Object* anim);
};

}  // namespace gf
