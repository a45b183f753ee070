#include <algorithm>
#include <array>
#include <map>

#include "art/sound_makers.h"
#include "art/synth.h"

namespace gf::art::make {
namespace {

using synth::AddAt;
using synth::Midi;
using synth::Render;
using synth::Samples;
using synth::Voice;
using synth::Wave;

struct Chord {
  int bass;                // MIDI note of the bass
  std::array<int, 4> pad;  // pad voicing; 0 = unused
};

struct Song {
  int beats;                // the track is exactly `beats` beats of seconds / beats
  std::vector<Chord> bars;  // one chord per bar of four beats
  bool halfTime;            // title tracks: slow, soft kick, no snare
  int leadFrom, leadTo;     // bars that carry the lead line
};

constexpr int kSlow = 4;  // rate divider of the pad bus

enum Instrument { kKick, kSnare, kHat, kBass, kArp, kPad, kLead, kBell, kSub };

// Renders notes once and mixes copies: loops repeat the same hits and chords
// many times, and copying is far cheaper than synthesising again.
class NoteCache {
 public:
  // Pads and the sub bass live on the quarter-rate bus.
  static bool Slow(Instrument in) { return in == kPad || in == kSub; }

  const std::vector<float>& Get(Instrument in, int note, float seconds) {
    const uint64_t key = (static_cast<uint64_t>(in) << 48) |
                         (static_cast<uint64_t>(note & 0xFF) << 40) |
                         static_cast<uint64_t>(Samples(seconds));
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, Make(in, note, seconds)).first;
    return it->second;
  }
  // Four tracks are made side by side at start-up; what they hold at once is
  // the peak of resident memory, so nothing outlives its use.
  void Clear() { notes_.clear(); }

 private:
  static std::vector<float> Make(Instrument in, int note, float seconds) {
    Voice v;
    switch (in) {
      case kKick:
        v.freq = 160;
        v.freqEnd = 42;
        v.glide = 0.09f;
        v.attack = 0.001f;
        v.decay = 0.12f;
        v.sustain = 0;
        v.release = 0.08f;
        return Render(v, 0.28f);
      case kSnare: {
        v.wave = Wave::kNoise;
        v.attack = 0.001f;
        v.decay = 0.07f;
        v.sustain = 0;
        v.release = 0.08f;
        v.highpass = 900;
        v.cutoff = 8000;
        v.seed = 31;
        auto s = Render(v, 0.2f);
        Voice body;
        body.freq = 200;
        body.freqEnd = 150;
        body.attack = 0.001f;
        body.decay = 0.04f;
        body.sustain = 0;
        body.release = 0.03f;
        body.gain = 0.6f;
        AddAt(s, Render(body, 0.1f), 0);
        return s;
      }
      case kHat:
        v.wave = Wave::kNoise;
        v.attack = 0.0005f;
        v.decay = 0.018f;
        v.sustain = 0;
        v.release = 0.015f;
        v.highpass = 7000;
        v.seed = 41;
        return Render(v, 0.05f);
      case kBass:
        v.wave = Wave::kSaw;
        v.freq = Midi(static_cast<float>(note));
        v.detune = 6;
        v.cutoff = 1400;
        v.cutoffEnd = 260;
        v.resonance = 0.3f;
        v.attack = 0.003f;
        v.decay = 0.12f;
        v.sustain = 0.5f;
        v.release = 0.03f;
        return Render(v, seconds);
      case kSub:
        v.wave = Wave::kSine;
        v.freq = Midi(static_cast<float>(note));
        v.attack = 0.08f;
        v.decay = 1.0f;
        v.sustain = 0.8f;
        v.release = 0.4f;
        return synth::RenderLow(v, seconds, kSlow);
      case kArp:
        v.wave = Wave::kSquare;
        v.pulseWidth = 0.25f;
        v.freq = Midi(static_cast<float>(note));
        v.cutoff = 4200;
        v.cutoffEnd = 1500;
        v.attack = 0.002f;
        v.decay = 0.06f;
        v.sustain = 0.15f;
        v.release = 0.03f;
        return Render(v, seconds);
      case kBell:
        v.freq = Midi(static_cast<float>(note));
        v.attack = 0.002f;
        v.decay = 0.18f;
        v.sustain = 0;
        v.release = 0.1f;
        return Render(v, seconds);
      case kPad:
        v.wave = Wave::kSoft;
        v.freq = Midi(static_cast<float>(note));
        v.detune = 14;
        v.attack = 0.35f;
        v.decay = 1.0f;
        v.sustain = 0.8f;
        v.release = 0.45f;
        return synth::RenderLow(v, seconds, kSlow);
      case kLead:
      default:
        v.wave = Wave::kTriangle;
        v.freq = Midi(static_cast<float>(note));
        v.detune = 7;
        v.vibratoRate = 5.5f;
        v.vibratoDepth = 0.12f;
        v.attack = 0.01f;
        v.decay = 0.2f;
        v.sustain = 0.6f;
        v.release = 0.08f;
        return Render(v, seconds);
    }
  }

  std::map<uint64_t, std::vector<float>> notes_;
};

const Song& SongOf(int track) {
  // Game tracks in A minor at about 150 beats a minute, eight bars each; the
  // title tracks half as fast, floating chords with a bell arpeggio.
  static const Song songs[4] = {
      {32,
       {{45, {57, 60, 64, 0}},
        {41, {57, 60, 65, 0}},
        {48, {55, 60, 64, 0}},
        {43, {55, 59, 62, 0}},
        {45, {57, 60, 64, 0}},
        {41, {57, 60, 65, 0}},
        {43, {55, 59, 62, 0}},
        {40, {56, 59, 64, 0}}},
       false,
       4,
       8},
      {32,
       {{41, {57, 60, 65, 0}},
        {48, {55, 60, 64, 0}},
        {43, {55, 59, 62, 0}},
        {45, {57, 60, 64, 0}},
        {41, {57, 60, 65, 0}},
        {48, {55, 60, 64, 0}},
        {38, {57, 62, 65, 0}},
        {40, {56, 59, 64, 0}}},
       false,
       0,
       4},
      {16,
       {{41, {53, 57, 60, 64}},
        {40, {52, 55, 59, 62}},
        {38, {50, 53, 57, 60}},
        {36, {48, 52, 55, 59}}},
       true,
       0,
       0},
      {12, {{45, {52, 55, 57, 60}}, {41, {53, 57, 60, 64}}, {43, {50, 55, 59, 64}}}, true, 0, 0},
  };
  return songs[track];
}

}  // namespace

Sound Music(int track, double seconds) {
  const Song& song = SongOf(track);
  const size_t frames = static_cast<size_t>(Samples(seconds));
  const double beat = seconds / song.beats;
  const double sixteenth = beat / 4;
  auto at = [&](double beats) { return static_cast<size_t>(beats * beat * synth::kRate + 0.5); };
  NoteCache cache;
  // Drums, bass and lead sit in the middle; the arpeggio and the pad are
  // spread across the stereo field at the end.
  std::vector<float> centre, arpBus(frames, 0.0f), padBus(frames / kSlow + 2, 0.0f);
  // Room for both channels, which end up in the same buffer (see below).
  centre.reserve(frames * 2);
  centre.resize(frames, 0.0f);
  auto centreAdd = [&](Instrument in, int note, double len, double when, float gain) {
    AddAt(centre, cache.Get(in, note, static_cast<float>(len)), at(when), gain);
  };
  auto padAdd = [&](Instrument in, int note, double len, double when, float gain) {
    AddAt(padBus, cache.Get(in, note, static_cast<float>(len)), at(when) / kSlow, gain);
  };
  const int bars = static_cast<int>(song.bars.size());
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& ch = song.bars[static_cast<size_t>(bar)];
    const double b0 = bar * 4.0;
    std::vector<int> tones;
    for (int n : ch.pad) {
      if (n > 0) tones.push_back(n);
    }
    for (int n : tones) padAdd(kPad, n, beat * 4, b0, 0.16f);
    if (!song.halfTime) {
      for (int q = 0; q < 4; ++q) {
        centreAdd(kKick, 0, 0, b0 + q, 0.63f);
        if (q % 2 == 1) centreAdd(kSnare, 0, 0, b0 + q, 0.35f);
        centreAdd(kHat, 0, 0, b0 + q + 0.5, 0.22f);
        centreAdd(kHat, 0, 0, b0 + q + 0.25, 0.085f);
        centreAdd(kHat, 0, 0, b0 + q + 0.75, 0.085f);
      }
      // Driving octave bass in eighths.
      for (int e = 0; e < 8; ++e)
        centreAdd(kBass, ch.bass + (e % 2 == 1 ? 12 : 0), beat * 0.45, b0 + e * 0.5, 0.3f);
      // Arpeggio up the chord, one octave up, in sixteenths.
      for (int s = 0; s < 16; ++s) {
        const int idx = s % 4;
        const int n = idx < static_cast<int>(tones.size()) ? tones[static_cast<size_t>(idx)] + 12
                                                           : tones[0] + 24;
        AddAt(arpBus, cache.Get(kArp, n, static_cast<float>(sixteenth * 0.9)), at(b0 + s * 0.25),
              s % 4 == 0 ? 0.2f : 0.14f);
      }
      if (bar >= song.leadFrom && bar < song.leadTo) {
        // A simple line over the chord: top, middle, root an octave up, middle.
        const int pattern[4] = {2, 1, 0, 1};
        const double len[4] = {1.5, 0.5, 1.0, 1.0};
        double t = 0;
        for (int i = 0; i < 4; ++i) {
          const int n = tones[static_cast<size_t>(pattern[i])] + 12 + (pattern[i] == 0 ? 12 : 0);
          centreAdd(kLead, n, beat * len[i] * 0.95, b0 + t, 0.18f);
          t += len[i];
        }
      }
    } else {
      centreAdd(kKick, 0, 0, b0, 0.39f);
      centreAdd(kKick, 0, 0, b0 + 2, 0.28f);
      padAdd(kSub, ch.bass, beat * 4, b0, 0.5f);
      // Bell arpeggio over two octaves in sixteenths.
      for (int s = 0; s < 16; ++s) {
        const int up = s % 8 < 4 ? s % 4 : 3 - s % 4;
        const int n = tones[static_cast<size_t>(up)] + 12 + (s >= 8 ? 12 : 0);
        AddAt(arpBus, cache.Get(kBell, n, static_cast<float>(sixteenth * 1.6)), at(b0 + s * 0.25),
              0.22f);
      }
    }
  }
  cache.Clear();
  // Echo the arpeggio by a dotted eighth; arpeggio and pad reach the right ear
  // a few milliseconds late, which widens them without moving them.
  synth::Echo(arpBus, Samples(sixteenth * 3), 0.35f, 0.45f);
  // The pad is raised to the full rate sample by sample, as synth::Upsample
  // would, and the two channels are written over the centre bus from the end
  // down (frame i lands on 2i and 2i + 1, which the loop has already read):
  // a full-rate pad and a separate interleaved buffer would be another
  // 3 × 2.3 MB a track at the moment four tracks are made at once.
  const float step = 1.0f / kSlow;
  auto padAt = [&](size_t i) {
    const size_t j = i / kSlow;
    if (j + 1 >= padBus.size()) return 0.0f;
    const float a = padBus[j], d = padBus[j + 1] - padBus[j];
    return a + d * (static_cast<int>(i % kSlow) * step);
  };
  const size_t haas = static_cast<size_t>(Samples(0.013));
  std::vector<float>& inter = centre;
  inter.resize(frames * 2);
  for (size_t i = frames; i-- > 0;) {
    const float arpLate = i >= haas ? arpBus[i - haas] : 0.0f;
    const float padLate = i >= haas ? padAt(i - haas) : 0.0f;
    const float c = centre[i];
    const float left = c + 0.84f * arpBus[i] + 0.9f * padAt(i);
    const float right = c + 0.28f * arpBus[i] + 0.55f * arpLate + 0.9f * padLate;
    inter[2 * i] = left;
    inter[2 * i + 1] = right;
  }
  std::vector<float>().swap(arpBus);
  std::vector<float>().swap(padBus);
  synth::RemoveDc(inter);
  synth::Normalise(inter, 0.14f, 0.9f, Samples(0.4), 2, 4);
  synth::FadeEdges(inter, Samples(0.005), Samples(0.03), 2);
  Sound out;
  out.channels = 2;
  out.samples.resize(inter.size());
  for (size_t i = 0; i < inter.size(); ++i) out.samples[i] = synth::ToPcm(inter[i]);
  return out;
}

}  // namespace gf::art::make
