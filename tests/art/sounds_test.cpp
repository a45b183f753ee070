/*
 * Checks the generated sounds and the WAV writer. Effects and tracks pass through the same sample
 * check, ExpectClean; effects are then compared with one another for loudness, while tracks are
 * held to an exact frame count. Clips come from SoundClip, where a repeated call must give the
 * same pointer, and RenderSound supplies a separate rendering to compare with it. The WAV test
 * builds its own small sound and reads the file back as bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "art/sound.h"
#include "platform/log.h"

namespace gf::art {
namespace {

const char* const kEffects[] = {"AudioTouch", "AudioPlay",    "AudioCrank",     "AudioExtraPoint",
                                "AudioBlast", "AudioBuzz",    "AudioLocked",    "AudioFizzle",
                                "AudioShock",
                                "AudioFail",  "AudioSuccess", "AudioFireworks", "AudioRebirth"};

struct Track {
  const char* name;
  size_t frames;  // exact: the music routines wait exactly this long
};
// A frame holds one sample per channel, so 562275 / 44100 gives 12.75 s although the track is
// stereo.
const Track kTracks[] = {
    {"AudioBGM0", 562275}, {"AudioBGM1", 564480}, {"AudioTBGM0", 564480}, {"AudioTBGM1", 423360}};

// The ASSERTs guard the division by the sample count and the indexing below. A fatal failure
// returns only from this helper, so the calling test still goes on to its next line.
void ExpectClean(const Sound& s) {
  ASSERT_GT(s.samples.size(), 0u);
  ASSERT_EQ(s.samples.size() % static_cast<size_t>(s.channels), 0u);
  int peak = 0;
  double sum = 0;
  for (int16_t v : s.samples) {
    peak = std::max(peak, std::abs(static_cast<int>(v)));
    sum += v;
  }
  EXPECT_LT(peak, 32767) << "touches full scale";
  EXPECT_GT(peak, 3000) << "nearly silent";
  EXPECT_LT(std::fabs(sum / s.samples.size()), 40.0) << "constant offset";
  // Silence at both ends: the very first and last frames are zero, and the
  // first and last half millisecond stay quiet (faded, no click).
  const size_t edge = static_cast<size_t>(s.sampleRate / 2000 * s.channels);
  for (int c = 0; c < s.channels; ++c) {
    EXPECT_EQ(s.samples[static_cast<size_t>(c)], 0);
    EXPECT_EQ(s.samples[s.samples.size() - 1 - static_cast<size_t>(c)], 0);
  }
  // At 44100 Hz, edge is 22 samples in mono and 44 in stereo.
  for (size_t i = 0; i < edge; ++i) {
    EXPECT_LT(std::abs(s.samples[i]), 3300) << "loud start at " << i;
    EXPECT_LT(std::abs(s.samples[s.samples.size() - 1 - i]), 3300) << "loud end at " << i;
  }
}

// Loudest RMS over a sliding window: each step adds the new square and drops the one that left, so
// the scan is linear. For 0.05 s of 44100 Hz mono the window is 2205 samples. The sums are whole
// numbers well within a double's precision, so subtracting leaves no rounding drift. A clip
// shorter than the window is averaged over its own length.
double LoudestRms(const Sound& s, double seconds) {
  const size_t w = static_cast<size_t>(seconds * s.sampleRate) * static_cast<size_t>(s.channels);
  double sum = 0, best = 0;
  for (size_t i = 0; i < s.samples.size(); ++i) {
    sum += static_cast<double>(s.samples[i]) * s.samples[i];
    if (i >= w) sum -= static_cast<double>(s.samples[i - w]) * s.samples[i - w];
    best = std::max(best, sum);
  }
  return std::sqrt(best / std::min(w, s.samples.size()));
}

TEST(Sounds, EffectsAreShortCleanAndEquallyLoud) {
  double quietest = 1e9, loudest = 0;
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    const Sound* s = SoundClip(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->channels, 1);
    EXPECT_EQ(s->sampleRate, 44100);
    EXPECT_LE(s->Seconds(), 2.0);
    ExpectClean(*s);
    const double rms = LoudestRms(*s, 0.05);
    quietest = std::min(quietest, rms);
    loudest = std::max(loudest, rms);
  }
  // 1.5 dB lets the loudest be about 1.19 times the quietest.
  EXPECT_LT(20 * std::log10(loudest / quietest), 1.5) << "effects differ in loudness";
}

TEST(Sounds, TracksHaveTheirExactLength) {
  for (const Track& t : kTracks) {
    SCOPED_TRACE(t.name);
    const Sound* s = SoundClip(t.name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->channels, 2);
    EXPECT_EQ(s->Frames(), t.frames);
    ExpectClean(*s);
  }
  EXPECT_DOUBLE_EQ(SoundClip("AudioBGM0")->Seconds(), 12.75);
  EXPECT_DOUBLE_EQ(SoundClip("AudioTBGM1")->Seconds(), 9.6);
}

// Headless play waits on a sound's length without making it.
TEST(Sounds, LengthsAreKnownWithoutMakingThem) {
  for (std::string_view name : SoundNames()) {
    SCOPED_TRACE(std::string(name));
    ASSERT_NE(SoundClip(name), nullptr);
    EXPECT_DOUBLE_EQ(ClipSeconds(name), SoundClip(name)->Seconds());
  }
  EXPECT_EQ(ClipSeconds("AudioNothing"), 0.0);
}

TEST(Sounds, NamesAndCache) {
  EXPECT_EQ(SoundClip("AudioNope"), nullptr);
  EXPECT_TRUE(RenderSound("AudioNope").samples.empty());
  EXPECT_EQ(SoundClip("AudioTouch"), SoundClip("AudioTouch"));
  // The 13 effects and 4 tracks listed above.
  EXPECT_EQ(SoundNames().size(), 17u);
  EXPECT_EQ(RenderSound("AudioCrank").samples, SoundClip("AudioCrank")->samples);
}

TEST(Wav, HeaderAndSamplesReadBack) {
  Sound s;
  s.channels = 2;
  s.samples = {0, 1, -1, 32767, -32767, 0};
  const std::string path = ::testing::TempDir() + "art_test.wav";
  ASSERT_TRUE(WriteWav(s, path));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 44u + 12u);
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // The RIFF size leaves out the first 8 bytes: 56 - 8 = 48.
  EXPECT_EQ(u32(4), 36u + 12u);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u32(28), 44100u * 4);
  // The field is 16 bits wide; the mask drops the part of the sample rate read along with it.
  EXPECT_EQ(u32(22) & 0xFFFF, 2u);  // channels
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(u32(40), 12u);
  // Sample 3 starts at 44 + 3 * 2 = 50, low byte first.
  EXPECT_EQ(static_cast<unsigned char>(bytes[50]), 0xFF);  // 32767 low byte
  EXPECT_EQ(static_cast<unsigned char>(bytes[51]), 0x7F);
  std::remove(path.c_str());

  Log::ResetCounts();
  EXPECT_FALSE(WriteWav(s, "/nonexistent-dir/x.wav"));
  EXPECT_EQ(Log::ErrorCount(), 1);
}

}  // namespace
}  // namespace gf::art
