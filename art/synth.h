#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// A small subtractive synthesiser: one voice per note (oscillator, pitch
// glide, vibrato, envelope, low-pass sweep), plus the few effects the sounds
// and music need. Samples are floats at 44.1 kHz, full scale ±1.
namespace gf::art::synth {

inline constexpr int kRate = 44100;

// kSoft is a mellow saw-like wave from a table (eight harmonics), cheap and
// free of aliasing for pads.
enum class Wave { kSine, kTriangle, kSaw, kSquare, kNoise, kSoft };

struct Voice {
  Wave wave = Wave::kSine;
  float freq = 440;
  float freqEnd = 0;       // glide target (exponential); 0 = steady pitch
  float glide = 0;         // seconds to reach it; 0 = over the whole note
  float vibratoRate = 0;   // Hz
  float vibratoDepth = 0;  // semitones
  float pulseWidth = 0.5f;
  float detune = 0;  // cents of a second, equal oscillator; 0 = none
  float attack = 0.004f, decay = 0.1f, sustain = 0.7f, release = 0.04f;  // seconds / level
  float cutoff = 0, cutoffEnd = 0;  // low-pass Hz, swept exponentially; 0 = open
  float resonance = 0;              // 0..0.9
  float highpass = 0;               // one-pole high-pass Hz; 0 = none
  float gain = 1;
  uint32_t seed = 1;  // noise
  // Render at 1/decimate of the rate and interpolate up: for long, soft
  // notes with nothing above a few kHz.
  int decimate = 1;
};

// A note `seconds` long, its release included.
std::vector<float> Render(const Voice& v, float seconds);
// The same note at 1/k of the rate (for mixing on a slow bus and raising the
// whole bus once with Upsample).
std::vector<float> RenderLow(const Voice& v, float seconds, int k);
// Linear interpolation of a 1/k-rate signal up to `frames` samples.
std::vector<float> Upsample(const std::vector<float>& low, int k, size_t frames);

// dst[at + i] += src[i] * gain, clipped to dst's length.
void AddAt(std::vector<float>& dst, const std::vector<float>& src, size_t at, float gain = 1);

inline int Samples(double seconds) {
  return static_cast<int>(seconds * kRate + 0.5);
}
inline float Midi(float note) {
  return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// Feedback echo in place: wet copies `delay` samples apart.
void Echo(std::vector<float>& s, int delay, float feedback, float wet);
// Peak of |s|.
float Peak(const std::vector<float>& s);
// Loudest root-mean-square over windows of `window` frames of `stride`
// interleaved channels, reading every `every`-th sample (an estimate is
// enough for long tracks).
float LoudestRms(const std::vector<float>& s, int window, int stride = 1, int every = 1);
// Scales to a target loudness, then bends any peak above `ceiling` back under
// it (a soft knee, so a loud hit is tamed rather than clipped).
void Normalise(std::vector<float>& s, float targetRms, float ceiling, int window, int stride = 1,
               int every = 1);
// Raised-cosine fades over the first and last samples; the end samples
// become exactly zero.
void FadeEdges(std::vector<float>& s, int fadeIn, int fadeOut, int stride = 1);
// Float sample to 16-bit PCM, rounded, clamped to ±32767.
inline int16_t ToPcm(float x) {
  const float y = (x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x)) * 32767.0f;
  return static_cast<int16_t>(y + std::copysign(0.5f, y));
}
// Removes any constant offset.
void RemoveDc(std::vector<float>& s);

}  // namespace gf::art::synth
