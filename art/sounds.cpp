#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "art/once_slot.h"
#include "art/sound_makers.h"
#include "art/synth.h"

namespace gf::art {
namespace {

// Effects share one loudness: the loudest 50 ms of each is brought to the same
// level, peaks bent under full scale, and every edge faded so nothing clicks.
constexpr float kEffectRms = 0.2f;
constexpr float kCeiling = 0.95f;

Sound FinishEffect(std::vector<float> s) {
  synth::RemoveDc(s);
  synth::Normalise(s, kEffectRms, kCeiling, synth::Samples(0.05));
  synth::FadeEdges(s, synth::Samples(0.002), synth::Samples(0.012));
  Sound out;
  out.channels = 1;
  out.samples.resize(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    out.samples[i] = synth::ToPcm(s[i]);
  }
  return out;
}

struct Entry {
  std::string_view name;
  std::vector<float> (*effect)();
  int track;  // music: which track, with its length
  double seconds;
  // The length made, known without making it (a test holds it to the sound).
  size_t frames;
};

constexpr Entry kTable[] = {
    {"AudioTouch", make::Touch, -1, 0, 4410},
    {"AudioPlay", make::Play, -1, 0, 8820},
    {"AudioCrank", make::Crank, -1, 0, 7056},
    {"AudioExtraPoint", make::ExtraPoint, -1, 0, 18522},
    {"AudioBlast", make::Blast, -1, 0, 41895},
    {"AudioBuzz", make::Buzz, -1, 0, 13230},
    {"AudioLocked", make::Locked, -1, 0, 13230},
    {"AudioFizzle", make::Fizzle, -1, 0, 28665},
    {"AudioShock", make::Shock, -1, 0, 21168},
    {"AudioFail", make::Fail, -1, 0, 52920},
    {"AudioSuccess", make::Success, -1, 0, 48510},
    {"AudioFireworks", make::Fireworks, -1, 0, 66150},
    {"AudioRebirth", make::Rebirth, -1, 0, 59535},
    // The music routines wait exactly these lengths before the next track.
    {"AudioBGM0", nullptr, 0, 12.75, 562275},
    {"AudioBGM1", nullptr, 1, 12.8, 564480},
    {"AudioTBGM0", nullptr, 2, 12.8, 564480},
    {"AudioTBGM1", nullptr, 3, 9.6, 423360},
};
constexpr size_t kCount = sizeof(kTable) / sizeof(kTable[0]);

const Entry* Find(std::string_view name) {
  for (const Entry& e : kTable) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

Sound Make(const Entry& e) {
  return e.effect ? FinishEffect(e.effect()) : make::Music(e.track, e.seconds);
}

// Filled once by whichever thread asks first (see Picture()).
using Slot = OnceSlot<Sound>;

Slot& SlotOf(const Entry& e) {
  static Slot cache[kCount];
  return cache[static_cast<size_t>(&e - kTable)];
}

}  // namespace

const Sound* SoundClip(std::string_view name) {
  const Entry* e = Find(name);
  if (e == nullptr) return nullptr;
  return SlotOf(*e).Get([&] { return Make(*e); });
}

double ClipSeconds(std::string_view name) {
  const Entry* e = Find(name);
  return e ? static_cast<double>(e->frames) / Sound{}.sampleRate : 0.0;
}

const std::vector<std::string_view>& SoundNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const Entry& e : kTable) v.push_back(e.name);
    return v;
  }();
  return names;
}

Sound RenderSound(std::string_view name) {
  const Entry* e = Find(name);
  return e ? Make(*e) : Sound{};
}

}  // namespace gf::art
