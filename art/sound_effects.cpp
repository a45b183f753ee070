/*
 * Builds the raw mono waveform of every sound effect by layering short synthesised voices. Each
 * generator allocates a silent buffer of fixed length, sets up one or more Voice descriptions,
 * renders them and mixes the results in at sample offsets, so layers may overlap freely. The name
 * table in sounds.cpp calls these functions through pointers and passes the buffer to
 * FinishEffect, which evens the loudness, fades the edges and converts to 16 bits. No state
 * outlives a call and the noise seeds are fixed, so calls need no order.
 */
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

// Sets the final length of an effect, which must agree with its frame count in kTable, since
// ClipSeconds answers from that count alone: 0.1 s at 44100 Hz is the 4410 listed for AudioTouch.
std::vector<float> Empty(float seconds) {
  // The count is cast to an unsigned size, so seconds must not be negative.
  return std::vector<float>(static_cast<size_t>(Samples(seconds)), 0.0f);
}

}  // namespace

// A soft tick for buttons.
std::vector<float> Touch() {
  auto s = Empty(0.1f);
  Voice v;
  v.freq = 1500;
  v.freqEnd = 800;
  v.glide = 0.05f;
  v.attack = 0.001f;
  v.decay = 0.025f;
  v.sustain = 0;
  v.release = 0.02f;
  AddAt(s, Render(v, 0.1f), 0);
  Voice click;
  click.wave = Wave::kNoise;
  click.attack = 0.0005f;
  click.decay = 0.006f;
  click.sustain = 0;
  click.cutoff = 6000;
  // FinishEffect sets the overall loudness later, so a gain here mainly decides the balance
  // between layers: the noise click stays below the tone.
  click.gain = 0.5f;
  AddAt(s, Render(click, 0.03f), 0);
  return s;
}

// The brighter two-note blip of the title and map.
std::vector<float> Play() {
  auto s = Empty(0.2f);
  for (int i = 0; i < 2; ++i) {
    Voice v;
    v.wave = Wave::kTriangle;
    // Seven semitones apart, a perfect fifth: note 81 is 880 Hz and note 88 about 1319 Hz.
    v.freq = Midi(i == 0 ? 81 : 88);
    v.attack = 0.002f;
    v.decay = 0.04f;
    v.sustain = 0.2f;
    v.release = 0.03f;
    // The second note enters at 0.06 s while the first, asked to last 0.09 s, is still ending, so
    // the two run together for about 30 ms; the first is mixed quieter to lean on the second.
    AddAt(s, Render(v, 0.09f), static_cast<size_t>(Samples(0.06f * i)), i == 0 ? 0.8f : 1.0f);
  }
  return s;
}

// The pop of a burst: a bubbly downward sweep with a puff of air.
std::vector<float> Crank() {
  auto s = Empty(0.16f);
  Voice v;
  v.freq = 900;
  v.freqEnd = 220;
  v.glide = 0.09f;
  v.attack = 0.001f;
  v.decay = 0.05f;
  v.sustain = 0;
  v.release = 0.03f;
  AddAt(s, Render(v, 0.14f), 0);
  Voice air;
  air.wave = Wave::kNoise;
  air.attack = 0.001f;
  air.decay = 0.02f;
  air.sustain = 0;
  air.cutoff = 5000;
  // The filter closes along with the falling pitch of the tone, so both layers darken together.
  air.cutoffEnd = 1200;
  air.gain = 0.35f;
  AddAt(s, Render(air, 0.06f), 0);
  return s;
}

// Extra points: a coin-like two-note chime.
std::vector<float> ExtraPoint() {
  auto s = Empty(0.42f);
  Voice a;
  a.wave = Wave::kSquare;
  a.freq = Midi(83);
  a.cutoff = 4000;
  a.attack = 0.002f;
  a.decay = 0.05f;
  a.sustain = 0.5f;
  a.release = 0.01f;
  a.gain = 0.6f;
  AddAt(s, Render(a, 0.07f), 0);
  // The copy keeps the square wave, cutoff, attack and gain of the first note; only what differs
  // is set below, so later edits to those fields of a change both notes.
  Voice b = a;
  b.freq = Midi(88);
  b.decay = 0.15f;
  b.sustain = 0;
  b.release = 0.1f;
  // Starts just where the first note's 0.07 s end, and at 0.34 s long finishes at 0.41 s, inside
  // the 0.42 s buffer.
  AddAt(s, Render(b, 0.34f), static_cast<size_t>(Samples(0.07f)));
  Voice bell;
  // An octave above the second note and started with it, adding shine rather than a third pitch.
  bell.freq = Midi(100);
  bell.attack = 0.002f;
  bell.decay = 0.12f;
  bell.sustain = 0;
  bell.release = 0.1f;
  bell.gain = 0.25f;
  AddAt(s, Render(bell, 0.3f), static_cast<size_t>(Samples(0.07f)));
  return s;
}

// A bomb: a falling thump under a rumble of noise.
std::vector<float> Blast() {
  auto s = Empty(0.95f);
  Voice kick;
  kick.freq = 130;
  kick.freqEnd = 32;
  kick.glide = 0.35f;
  kick.attack = 0.002f;
  kick.decay = 0.25f;
  kick.sustain = 0;
  kick.release = 0.2f;
  AddAt(s, Render(kick, 0.7f), 0);
  Voice rumble;
  rumble.wave = Wave::kNoise;
  rumble.attack = 0.003f;
  rumble.decay = 0.3f;
  rumble.sustain = 0;
  rumble.release = 0.3f;
  rumble.cutoff = 3500;
  rumble.cutoffEnd = 150;
  rumble.resonance = 0.2f;
  rumble.gain = 0.9f;
  rumble.seed = 3;
  // Outlasts the 0.7 s thump, leaving a tail of noise alone, and stops just short of the 0.95 s
  // buffer.
  AddAt(s, Render(rumble, 0.93f), 0);
  return s;
}

// Refusal: a short low buzz.
std::vector<float> Buzz() {
  auto s = Empty(0.3f);
  Voice v;
  v.wave = Wave::kSquare;
  v.freq = 92;
  v.detune = 30;
  v.vibratoRate = 28;
  v.vibratoDepth = 0.6f;
  v.cutoff = 1400;
  v.attack = 0.005f;
  v.decay = 0.2f;
  // A high sustain holds the tone through its length, where the percussive effects use 0 to let it
  // die away.
  v.sustain = 0.7f;
  v.release = 0.05f;
  AddAt(s, Render(v, 0.28f), 0);
  return s;
}

// A locked door: two dull knocks, the second lower, muffled so it says
// "not yet" without scolding.
std::vector<float> Locked() {
  auto s = Empty(0.3f);
  for (int i = 0; i < 2; ++i) {
    Voice v;
    v.wave = Wave::kSquare;
    v.freq = Midi(i == 0 ? 52 : 47);
    // Needs freq set first. Each knock sags to four fifths of its pitch, the first from about 165
    // Hz to 132 Hz.
    v.freqEnd = v.freq * 0.8f;
    v.glide = 0.08f;
    v.cutoff = 900;
    v.cutoffEnd = 300;
    v.attack = 0.002f;
    v.decay = 0.07f;
    v.sustain = 0;
    v.release = 0.03f;
    AddAt(s, Render(v, 0.12f), static_cast<size_t>(Samples(0.13f * i)), i == 0 ? 0.9f : 1.0f);
    Voice knock;
    knock.wave = Wave::kNoise;
    knock.attack = 0.0005f;
    knock.decay = 0.012f;
    knock.sustain = 0;
    knock.cutoff = 1800;
    knock.gain = 0.4f;
    // A separate seed for each knock, so that the two noise bursts need not be identical.
    knock.seed = 7 + static_cast<uint32_t>(i);
    AddAt(s, Render(knock, 0.03f), static_cast<size_t>(Samples(0.13f * i)));
  }
  return s;
}

// Thunder spent: a crackling fizzle sweeping down.
std::vector<float> Fizzle() {
  auto s = Empty(0.65f);
  Voice hiss;
  hiss.wave = Wave::kNoise;
  hiss.attack = 0.005f;
  hiss.decay = 0.25f;
  hiss.sustain = 0.1f;
  hiss.release = 0.2f;
  hiss.cutoff = 7000;
  hiss.cutoffEnd = 600;
  hiss.resonance = 0.7f;
  hiss.seed = 5;
  auto h = Render(hiss, 0.62f);
  // Crackle: gate the hiss in short random bursts.
  uint32_t r = 12345;
  // This starting value is never heard: the loop picks a new gate at sample 0.
  float gate = 1;
  for (size_t i = 0; i < h.size(); ++i) {
    // Holds each gate for 220 samples, about 5 ms, before drawing another.
    if (i % 220 == 0) {
      // A small generator local to this call, relying on unsigned wrap-around at 32 bits. The
      // fixed start makes the crackle the same on every render.
      r = r * 1664525u + 1013904223u;
      // The top four bits give 0 to 15; the ten values above 5 pass the hiss whole and the other
      // six cut it to a quarter. The first draw gives r = 87628868, whose top bits are 0, so the
      // sound opens on a quiet block.
      gate = (r >> 28) > 5 ? 1.0f : 0.25f;
    }
    h[i] *= gate;
  }
  AddAt(s, h, 0);
  Voice zap;
  zap.wave = Wave::kSaw;
  zap.freq = 1800;
  zap.freqEnd = 120;
  zap.attack = 0.002f;
  zap.decay = 0.15f;
  zap.sustain = 0;
  zap.release = 0.1f;
  zap.cutoff = 3000;
  zap.gain = 0.3f;
  AddAt(s, Render(zap, 0.4f), 0);
  return s;
}

// An electric shock: mains hum throbbing with sharp zaps.
std::vector<float> Shock() {
  auto s = Empty(0.48f);
  Voice hum;
  hum.wave = Wave::kSaw;
  hum.freq = 110;
  hum.detune = 12;
  hum.vibratoRate = 45;
  hum.vibratoDepth = 1.5f;
  hum.cutoff = 2600;
  hum.attack = 0.004f;
  hum.decay = 0.3f;
  hum.sustain = 0.4f;
  hum.release = 0.08f;
  auto h = Render(hum, 0.45f);
  // Swings the hum's gain between 0.2 and 1.0. A step of 0.0114 radians per sample repeats about
  // every 551 samples, a throb of roughly 80 Hz.
  for (size_t i = 0; i < h.size(); ++i)
    h[i] *= 0.6f + 0.4f * std::sin(static_cast<float>(i) * 0.0114f);
  AddAt(s, h, 0);
  for (int z = 0; z < 3; ++z) {
    Voice zap;
    zap.wave = Wave::kNoise;
    zap.attack = 0.001f;
    zap.decay = 0.012f;
    zap.sustain = 0;
    zap.release = 0.01f;
    zap.highpass = 2500;
    zap.seed = 9 + static_cast<uint32_t>(z);
    zap.gain = 0.8f;
    // Zaps fall at 0.02, 0.15 and 0.28 s, all while the 0.45 s hum is sounding.
    AddAt(s, Render(zap, 0.04f), static_cast<size_t>(Samples(0.02f + 0.13f * z)));
  }
  return s;
}

// A lost level: three falling notes with a sad waver.
std::vector<float> Fail() {
  auto s = Empty(1.2f);
  // The three arrays are read by the same index and must stay equally long. The notes fall through
  // a C minor triad, G, E flat and C.
  const float notes[] = {67, 63, 60};
  const float at[] = {0, 0.24f, 0.48f};
  // The first two notes overlap the next by 0.02 s, which avoids gaps; the last ends at 1.18 s of
  // the 1.2 s buffer.
  const float len[] = {0.26f, 0.26f, 0.7f};
  for (int i = 0; i < 3; ++i) {
    Voice v;
    v.wave = Wave::kTriangle;
    v.freq = Midi(notes[i]);
    v.detune = 8;
    v.vibratoRate = 5;
    v.vibratoDepth = i == 2 ? 0.35f : 0.1f;
    v.attack = 0.01f;
    v.decay = 0.3f;
    v.sustain = 0.6f;
    v.release = i == 2 ? 0.35f : 0.06f;
    // Only the last note slides, a semitone down from 60 to 59, with the deeper vibrato and longer
    // release chosen above.
    if (i == 2) {
      v.freqEnd = Midi(59);
      v.glide = 0.6f;
    }
    AddAt(s, Render(v, len[i]), static_cast<size_t>(Samples(at[i])));
  }
  return s;
}

// A won level or a record: a rising arpeggio into a bright chord.
std::vector<float> Success() {
  auto s = Empty(1.1f);
  const float notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    Voice v;
    v.wave = Wave::kSquare;
    v.pulseWidth = 0.3f;
    v.freq = Midi(notes[i]);
    v.cutoff = 5000;
    v.attack = 0.003f;
    v.decay = 0.06f;
    v.sustain = 0.4f;
    v.release = 0.04f;
    v.gain = 0.6f;
    AddAt(s, Render(v, 0.1f), static_cast<size_t>(Samples(0.08f * i)));
  }
  for (float n : {84.0f, 88.0f, 91.0f}) {
    Voice v;
    v.wave = Wave::kTriangle;
    v.freq = Midi(n);
    v.vibratoRate = 6;
    v.vibratoDepth = 0.08f;
    v.attack = 0.01f;
    v.decay = 0.4f;
    v.sustain = 0.3f;
    v.release = 0.35f;
    v.gain = 0.45f;
    // The chord enters at 0.32 s, under the end of the last arpeggio note, which runs from 0.24 to
    // 0.34 s, and repeats that note's pitch as its root.
    AddAt(s, Render(v, 0.76f), static_cast<size_t>(Samples(0.32f)));
  }
  return s;
}

// Fireworks: a whistle climbing, a bang, then crackles.
std::vector<float> Fireworks() {
  auto s = Empty(1.5f);
  Voice whistle;
  whistle.freq = 700;
  whistle.freqEnd = 2100;
  whistle.attack = 0.05f;
  whistle.decay = 1;
  whistle.sustain = 1;
  whistle.release = 0.05f;
  whistle.vibratoRate = 18;
  whistle.vibratoDepth = 0.2f;
  whistle.gain = 0.25f;
  AddAt(s, Render(whistle, 0.45f), 0);
  Voice bang;
  bang.wave = Wave::kNoise;
  bang.attack = 0.002f;
  bang.decay = 0.18f;
  bang.sustain = 0;
  bang.release = 0.2f;
  bang.cutoff = 6000;
  bang.cutoffEnd = 300;
  bang.seed = 21;
  // Bang and thump both start at 0.45 s, the moment the whistle ends; moving one means moving the
  // others.
  AddAt(s, Render(bang, 0.5f), static_cast<size_t>(Samples(0.45f)));
  Voice thump;
  thump.freq = 90;
  thump.freqEnd = 40;
  thump.attack = 0.002f;
  thump.decay = 0.15f;
  thump.sustain = 0;
  thump.release = 0.1f;
  AddAt(s, Render(thump, 0.3f), static_cast<size_t>(Samples(0.45f)));
  uint32_t r = 777;
  for (int i = 0; i < 14; ++i) {
    // One draw supplies the seed, gain and time of a crackle, so changing the start value or the
    // step reshuffles all of them.
    r = r * 1664525u + 1013904223u;
    Voice crackle;
    crackle.wave = Wave::kNoise;
    crackle.attack = 0.0005f;
    crackle.decay = 0.008f;
    crackle.sustain = 0;
    crackle.release = 0.005f;
    crackle.highpass = 3000;
    crackle.seed = r;
    crackle.gain = 0.3f + 0.4f * static_cast<float>(r >> 24) / 255.0f;
    // The top byte sets the gain and the next sixteen bits the time, from 0.62 to 1.37 s, leaving
    // room for 0.02 s of crackle. The first draw, 2307240148, gives a gain near 0.51 at about 1.01
    // s. Times come in no order, which mixing allows.
    const float t = 0.62f + 0.75f * static_cast<float>((r >> 8) & 0xFFFF) / 65535.0f;
    AddAt(s, Render(crackle, 0.02f), static_cast<size_t>(Samples(t)));
  }
  return s;
}

// A revive: a shimmering chord lifting an octave, with sparkles.
std::vector<float> Rebirth() {
  auto s = Empty(1.35f);
  for (float n : {72.0f, 76.0f, 79.0f}) {
    Voice v;
    v.wave = Wave::kTriangle;
    // Twelve semitones are one octave, so each voice of the C major chord climbs from an octave
    // below to its named note.
    v.freq = Midi(n - 12);
    v.freqEnd = Midi(n);
    v.glide = 0.8f;
    v.detune = 10;
    v.vibratoRate = 7;
    v.vibratoDepth = 0.15f;
    v.attack = 0.2f;
    v.decay = 0.8f;
    v.sustain = 0.6f;
    v.release = 0.4f;
    v.gain = 0.4f;
    AddAt(s, Render(v, 1.3f), 0);
  }
  const float sparkle[] = {96, 100, 103, 108, 103, 108};
  for (int i = 0; i < 6; ++i) {
    Voice p;
    p.freq = Midi(sparkle[i]);
    p.attack = 0.002f;
    p.decay = 0.06f;
    p.sustain = 0;
    p.release = 0.05f;
    p.gain = 0.25f;
    // Sparkles start every 0.13 s from 0.35 s, the last at 1.0 s, so they ride on the chord and
    // end before it.
    AddAt(s, Render(p, 0.12f), static_cast<size_t>(Samples(0.35f + 0.13f * i)));
  }
  return s;
}

}  // namespace gf::art::make
