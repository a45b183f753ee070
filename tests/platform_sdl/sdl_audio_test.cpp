#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/log.h"

namespace gf::sdl {
namespace {

// ctest runs these on SDL's dummy audio driver: the mixer runs and clips take
// their time, nothing is heard.
class SdlAudioTest : public ::testing::Test {
 protected:
  SdlAudioTest() {
    // 0.05 s and 2 s of a mono tone at 22050 Hz: conversion to the mixer's
    // stereo 44.1 kHz is exercised too.
    for (int len : {1102, 44100}) {
      std::vector<int16_t> s(static_cast<size_t>(len));
      for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.1));
      tones.push_back(std::move(s));
    }
  }
  ClipSource Clips() {
    return [this](std::string_view name) -> std::optional<ClipSamples> {
      if (name == "Blip") return ClipSamples{22050, 1, tones[0].data(), tones[0].size()};
      if (name == "Hum") return ClipSamples{22050, 1, tones[1].data(), tones[1].size()};
      return std::nullopt;
    };
  }
  std::vector<std::vector<int16_t>> tones;
};

TEST_F(SdlAudioTest, VoicesPlayStopAndEnd) {
  SdlAudio audio(Clips());
  ASSERT_TRUE(audio.Open());
  const int hum = audio.Play("Hum", true, 0.5f);
  const int blip = audio.Play("Blip", false, 1);
  ASSERT_GT(hum, 0);
  ASSERT_GT(blip, 0);
  EXPECT_NE(hum, blip);
  EXPECT_TRUE(audio.IsPlaying(hum));

  audio.Stop(hum);
  EXPECT_FALSE(audio.IsPlaying(hum));

  // The short clip ends on its own; give the mixer thread ample time.
  for (int i = 0; i < 200 && audio.IsPlaying(blip); ++i) SDL_Delay(10);
  EXPECT_FALSE(audio.IsPlaying(blip));

  // A voice id is not reused when its channel is: stopping the old one
  // leaves the new sound alone.
  const int again = audio.Play("Hum", false, 1);
  EXPECT_NE(again, hum);
  audio.Stop(hum);
  audio.Stop(blip);
  EXPECT_TRUE(audio.IsPlaying(again));
}

TEST_F(SdlAudioTest, AnUnknownClipIsReportedOnceAndPlaysNothing) {
  SdlAudio audio(Clips());
  ASSERT_TRUE(audio.Open());
  Log::ResetCounts();
  EXPECT_EQ(audio.Play("NoSuchClip", false, 1), 0);
  EXPECT_EQ(audio.Play("NoSuchClip", false, 1), 0);
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_FALSE(audio.IsPlaying(0));
}

TEST_F(SdlAudioTest, ALastingClipInTheMixersFormatPlaysFromItsOwnSamples) {
  // 0.1 s of stereo at 44.1 kHz, the mixer's format: played without a copy,
  // so closing the audio must not free samples it does not own (the
  // sanitiser build catches that) and the clip still ends on time.
  std::vector<int16_t> stereo(4410 * 2);
  for (size_t i = 0; i < stereo.size(); ++i)
    stereo[i] = static_cast<int16_t>(6000 * std::sin(static_cast<double>(i / 2) * 0.05));
  {
    SdlAudio audio([&](std::string_view name) -> std::optional<ClipSamples> {
      if (name != "Chord") return std::nullopt;
      return ClipSamples{44100, 2, stereo.data(), stereo.size(), true};
    });
    ASSERT_TRUE(audio.Open());
    const int voice = audio.Play("Chord", false, 1);
    ASSERT_GT(voice, 0);
    EXPECT_TRUE(audio.IsPlaying(voice));
    for (int i = 0; i < 200 && audio.IsPlaying(voice); ++i) SDL_Delay(10);
    EXPECT_FALSE(audio.IsPlaying(voice));
    EXPECT_GT(audio.Play("Chord", false, 1), 0);
  }
  EXPECT_EQ(stereo[2], static_cast<int16_t>(6000 * std::sin(0.05)));
}

TEST_F(SdlAudioTest, WithoutASoundDeviceItFallsBackToSilence) {
  // A driver that cannot open stands in for a machine with no sound card.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk-that-does-not-exist", SDL_HINT_OVERRIDE);
  SdlAudio audio(Clips());
  ASSERT_TRUE(audio.Open());
  EXPECT_TRUE(audio.silent());
  const int voice = audio.Play("Hum", false, 1);
  EXPECT_GT(voice, 0);
  EXPECT_TRUE(audio.IsPlaying(voice));
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
}  // namespace gf::sdl
