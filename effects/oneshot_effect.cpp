/*
 * Builds effects that play once and destroy themselves instead of going back to a pool. One
 * builder serves every look: the look's name becomes the object's name and selects the emitter's
 * settings, and a small action plays it and watches for its end.
 */
#include "effects/oneshot_effect.h"

#include <string>

#include "effects/particle_looks.h"
#include "platform/particle_emitter.h"
#include "platform/runtime.h"

namespace gf {
namespace {

// Starts the emitter on its first frame (after Instantiate has placed it)
// and removes the object once nothing is left to draw.
class OneShotAction : public ComponentT<OneShotAction> {
 public:
  void Start() override {
    emitter_ = gameObject()->GetComponent<ParticleEmitter>();
    if (emitter_) emitter_->Play();
  }
  void Update() override {
    // The first update skips the alive check, so a freshly started emitter gets a frame to produce
    // particles before it is judged finished. An object without an emitter is destroyed at once.
    if (!emitter_ || (started_ && !emitter_->IsAlive())) runtime().Destroy(gameObject());
    started_ = true;
  }
  const char* TypeName() const override { return "OneShotAction"; }

 private:
  ParticleEmitter* emitter_ = nullptr;
  bool started_ = false;
};

// The views point at string literals, which live as long as the program, so the registered lambdas
// can keep them by value.
constexpr std::string_view kLooks[] = {"FireworksBlue", "FireworksRed", "FireworksGreen",
                                       "MagicPoof",     "HeartPickUp",  "IceHit"};

}  // namespace

Object* MakeOneShotEffect(Runtime& rt, std::string_view look) {
  Object* obj = rt.CreateObject(std::string(look));
  auto* emitter = obj->AddComponent<ParticleEmitter>();
  ApplyParticleLook(*emitter, look);
  obj->AddComponent<OneShotAction>();
  return obj;
}

void RegisterOneShotTemplates(Runtime& rt) {
  for (std::string_view look : kLooks)
    rt.RegisterTemplate(std::string(look),
                        [look](Runtime& r) { return MakeOneShotEffect(r, look); });
}

}  // namespace gf
