/*
 * Turns a Voice into a mono buffer one sample at a time: oscillator, optional detuned twin,
 * low-pass, high-pass, then envelope and gain. RenderAt does that work for a given sample rate;
 * Render and RenderLow choose the rate, and Upsample stretches a slow result back to full rate.
 * The remaining functions mix, measure or reshape finished buffers. Only the two wavetables are
 * shared between calls; they are built on first use and constant afterwards.
 */
#include "art/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gf::art::synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kTable = 2048;

// Holds one entry more than kTable so that interpolation from the last cell can read its right
// neighbour.
const std::array<float, kTable + 1>& SineTable() {
  static const std::array<float, kTable + 1> t = [] {
    std::array<float, kTable + 1> s{};
    for (int i = 0; i <= kTable; ++i) s[static_cast<size_t>(i)] = std::sin(kTwoPi * i / kTable);
    return s;
  }();
  return t;
}

const std::array<float, kTable + 1>& SoftTable() {
  static const std::array<float, kTable + 1> t = [] {
    std::array<float, kTable + 1> s{};
    for (int i = 0; i <= kTable; ++i) {
      float v = 0;
      for (int h = 1; h <= 8; ++h)
        v += std::sin(kTwoPi * h * i / kTable) / std::pow(static_cast<float>(h), 1.4f);
      s[static_cast<size_t>(i)] = v * 0.6f;
    }
    return s;
  }();
  return t;
}

// Needs phase in [0, 1): phase 0.3 gives x = 614.4, which blends 40% of the way from entry 614 to
// 615, while phase 1 would read past the extra entry.
inline float Lookup(const std::array<float, kTable + 1>& t, float phase) {
  const float x = phase * kTable;
  const int i = static_cast<int>(x);
  const float f = x - i;
  return t[static_cast<size_t>(i)] +
         (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * f;
}

// Sine of a phase in turns, [0, 1).
inline float SinTurns(float phase) {
  const float x = phase * kTable;
  const int i = static_cast<int>(x);
  const float f = x - i;
  const auto& t = SineTable();
  return t[static_cast<size_t>(i)] +
         (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * f;
}

// Band-limiting step correction (polyBLEP) so saw and square waves stay
// clean at high pitches.
inline float Blep(float t, float dt) {
  // Just after the phase wraps, the correction climbs from -1 at t = 0 to 0 at t = dt; just before
  // the wrap it climbs from 0 to 1. The two zones stay apart while dt is below 0.5, which
  // RenderAt's 0.49 cap ensures.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

inline float Wrap(float p) {
  return p - std::floor(p);
}

struct Osc {
  float phase = 0;
  uint32_t noise = 1;
  float Next(Wave w, float dt, float pw) {
    float v;
    switch (w) {
      case Wave::kSine:
        v = SinTurns(phase);
        break;
      case Wave::kTriangle:
        v = 4 * std::fabs(phase - 0.5f) - 1;
        break;
      case Wave::kSaw:
        v = 2 * phase - 1 - Blep(phase, dt);
        break;
      case Wave::kSquare:
        // The second correction is shifted so that the falling edge at pw lands on its zero: pw
        // 0.25 and phase 0.25 give Wrap(1) = 0.
        v = (phase < pw ? 1.0f : -1.0f) + Blep(phase, dt) - Blep(Wrap(phase + 1 - pw), dt);
        break;
      case Wave::kSoft:
        v = Lookup(SoftTable(), phase);
        break;
      case Wave::kNoise:
      default:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        v = static_cast<float>(noise) * (2.0f / 4294967296.0f) - 1;
        break;
    }
    phase += dt;
    if (phase >= 1) phase -= 1;
    return v;
  }
};

}  // namespace

namespace {

std::vector<float> RenderAt(const Voice& v, float seconds, float rate) {
  auto Samples = [&](double s) { return static_cast<int>(s * rate + 0.5); };
  const int n = Samples(seconds);
  std::vector<float> out(static_cast<size_t>(std::max(n, 0)));
  if (n <= 0) return out;
  float freq = v.freq;
  const int glideN = v.glide > 0 ? std::max(1, Samples(v.glide)) : n;
  // The glideN-th root of the whole ratio, so equal factors land on freqEnd: 440 to 880 Hz over
  // 100 samples multiplies by 2^(1/100) each time.
  const float glideStep = v.freqEnd > 0 ? std::pow(v.freqEnd / v.freq, 1.0f / glideN) : 1.0f;
  float cutoff = v.cutoff;
  const float cutStep =
      (v.cutoff > 0 && v.cutoffEnd > 0) ? std::pow(v.cutoffEnd / v.cutoff, 1.0f / n) : 1.0f;
  const float detuneRatio = std::exp2(v.detune / 1200.0f);
  const int attackN = std::max(1, Samples(v.attack));
  const int releaseN = std::max(1, Samples(v.release));
  // The release fills the end of the note but can't start before the attack is over. If the attack
  // is as long as the note, gateN reaches n and no release runs.
  const int gateN = std::max(attackN, n - releaseN);
  // After v.decay seconds the distance to sustain has shrunk to 1/e: with sustain 0.7 the level is
  // about 0.81.
  const float decayK = v.decay > 0 ? std::exp(-1.0f / (v.decay * rate)) : 0.0f;
  const float damp = 1.4f * (1 - std::clamp(v.resonance, 0.0f, 0.9f)) + 0.1f;
  const float hpK = v.highpass > 0 ? std::exp(-kTwoPi * v.highpass / rate) : 0.0f;
  Osc a, b;
  a.noise = v.seed * 2654435761u + 1;
  b.noise = a.noise ^ 0x9E3779B9u;
  b.phase = 0.31f;
  float vibPhase = 0;
  const float vibDt = v.vibratoRate / rate;
  const float vibDepth = v.vibratoDepth * 0.0578f;  // semitones → fraction of pitch
  float decayLevel = 1;                             // falls from 1 towards sustain after the attack
  float low = 0, band = 0, hpIn = 0, hpOut = 0, releaseFrom = 0;
  for (int i = 0; i < n; ++i) {
    float f = freq;
    if (vibDt > 0) {
      f *= 1 + vibDepth * SinTurns(vibPhase);
      vibPhase = Wrap(vibPhase + vibDt);
    }
    if (i < glideN) freq *= glideStep;
    const float dt = std::min(f / rate, 0.49f);
    float s = a.Next(v.wave, dt, v.pulseWidth);
    if (v.detune != 0)
      s = 0.5f * (s + b.Next(v.wave, std::min(dt * detuneRatio, 0.49f), v.pulseWidth));
    float env;
    if (i < attackN) {
      env = static_cast<float>(i) / attackN;
    } else {
      decayLevel = v.sustain + (decayLevel - v.sustain) * decayK;
      env = decayLevel;
    }
    // Keeps the level reached at the gate, so the release ramps down from there without a jump
    // even when the decay is unfinished.
    if (i == gateN) releaseFrom = env;
    if (i >= gateN) env = releaseFrom * (1 - static_cast<float>(i - gateN) / (n - gateN));
    if (cutoff > 0) {
      // Capping the coefficient at 0.95 limits the cutoff to about 6.7 kHz at 44.1 kHz, and
      // proportionally less at lower rates.
      const float fc = std::min(kTwoPi * cutoff / rate, 0.95f);
      // State-variable filter: low uses the previous band, then high uses the new low, so these
      // lines must keep their order.
      low += fc * band;
      const float high = s - low - damp * band;
      band += fc * high;
      s = low;
      cutoff *= cutStep;
    }
    if (hpK > 0) {
      hpOut = hpK * (hpOut + s - hpIn);
      hpIn = s;
      s = hpOut;
    }
    out[static_cast<size_t>(i)] = s * env * v.gain;
  }
  return out;
}

}  // namespace

std::vector<float> RenderLow(const Voice& v, float seconds, int k) {
  return RenderAt(v, seconds, static_cast<float>(kRate) / std::max(k, 1));
}

// Stops at the last pair of samples and leaves the rest zero: 3 samples with k = 4 fill 8 frames.
std::vector<float> Upsample(const std::vector<float>& low, int k, size_t frames) {
  std::vector<float> out(frames, 0.0f);
  const float step = 1.0f / k;
  size_t i = 0;
  for (size_t j = 0; j + 1 < low.size() && i < out.size(); ++j) {
    const float a = low[j], d = low[j + 1] - low[j];
    for (int s = 0; s < k && i < out.size(); ++s, ++i) out[i] = a + d * (s * step);
  }
  return out;
}

std::vector<float> Render(const Voice& v, float seconds) {
  if (v.decimate <= 1) return RenderAt(v, seconds, static_cast<float>(kRate));
  return Upsample(RenderLow(v, seconds, v.decimate), v.decimate,
                  static_cast<size_t>(std::max(Samples(seconds), 0)));
}

void AddAt(std::vector<float>& dst, const std::vector<float>& src, size_t at, float gain) {
  if (at >= dst.size()) return;
  const size_t n = std::min(src.size(), dst.size() - at);
  // __restrict promises no overlap, so dst and src must be different buffers.
  float* __restrict d = dst.data() + at;
  const float* __restrict s = src.data();
  for (size_t i = 0; i < n; ++i) d[i] += s[i] * gain;
}

void Echo(std::vector<float>& s, int delay, float feedback, float wet) {
  if (delay <= 0) return;
  std::vector<float> line(static_cast<size_t>(delay), 0.0f);
  size_t j = 0;
  for (float& x : s) {
    // line[j] was written delay samples ago, so it is read before being overwritten. A lone 1 with
    // feedback 0.5 and wet 0.3 returns as 0.3, 0.15, 0.075.
    const float echoed = line[j];
    line[j] = x + echoed * feedback;
    x += echoed * wet;
    j = j + 1 == line.size() ? 0 : j + 1;
  }
}

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

float LoudestRms(const std::vector<float>& s, int window, int stride, int every) {
  const size_t hop = static_cast<size_t>(std::max(1, every));
  const size_t w =
      std::max<size_t>(1, static_cast<size_t>(window) * static_cast<size_t>(stride) / hop);
  std::vector<float> ring(w, 0.0f);
  double sum = 0, best = 0;
  size_t count = 0, j = 0;
  for (size_t i = 0; i < s.size(); i += hop) {
    const float sq = s[i] * s[i];
    sum += sq - ring[j];
    ring[j] = sq;
    j = j + 1 == w ? 0 : j + 1;
    ++count;
    best = std::max(best, sum);
  }
  // A signal shorter than the window is averaged over its own length; an empty one gives 0.
  return static_cast<float>(
      std::sqrt(std::max(best, 0.0) / std::max<size_t>(1, std::min(w, count))));
}

void Normalise(std::vector<float>& s, float targetRms, float ceiling, int window, int stride,
               int every) {
  const float rms = LoudestRms(s, window, stride, every);
  if (rms <= 1e-9f) return;
  const float g = targetRms / rms;
  const float knee = ceiling * 0.8f, room = ceiling - knee;
  for (float& x : s) {
    float y = x * g;
    const float m = std::fabs(y);
    // tanh has slope 1 at 0, so the curve leaves the knee smoothly: with ceiling 1, a level of 1.0
    // becomes 0.8 + 0.2 * tanh(1) = 0.95.
    if (m > knee) y = std::copysign(knee + room * std::tanh((m - knee) / room), y);
    x = y;
  }
}

void FadeEdges(std::vector<float>& s, int fadeIn, int fadeOut, int stride) {
  const size_t frames = s.size() / static_cast<size_t>(stride);
  auto apply = [&](size_t frame, float g) {
    for (int c = 0; c < stride; ++c)
      s[frame * static_cast<size_t>(stride) + static_cast<size_t>(c)] *= g;
  };
  // Gains for a fade of 4 are 0, 0.15, 0.5, 0.85. The frame check stops a fade that is longer than
  // the buffer.
  for (int i = 0; i < fadeIn && static_cast<size_t>(i) < frames; ++i) {
    apply(static_cast<size_t>(i), 0.5f - 0.5f * std::cos(3.14159265f * i / fadeIn));
  }
  for (int i = 0; i < fadeOut && static_cast<size_t>(i) < frames; ++i) {
    apply(frames - 1 - static_cast<size_t>(i), 0.5f - 0.5f * std::cos(3.14159265f * i / fadeOut));
  }
}

void RemoveDc(std::vector<float>& s) {
  if (s.empty()) return;
  // Blocks of float sums keep the precision of a double total and vectorise.
  double sum = 0;
  for (size_t i = 0; i < s.size(); i += 4096) {
    float block = 0;
    for (size_t k = i, e = std::min(s.size(), i + 4096); k < e; ++k) block += s[k];
    sum += block;
  }
  const float mean = static_cast<float>(sum / s.size());
  for (float& x : s) x -= mean;
}

}  // namespace gf::art::synth
