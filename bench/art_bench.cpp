#include <benchmark/benchmark.h>

#include "art/picture.h"
#include "art/sound.h"

namespace {

// What GenerateAll costs at start-up: every picture and sound, on all cores.
// The target is under 150 ms.
void BM_ArtGenerateEverything(benchmark::State& state) {
  for (auto _ : state) gf::art::RenderAll();
}
BENCHMARK(BM_ArtGenerateEverything)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work on one core: the cost when pictures are made lazily.
void BM_ArtAllPicturesOneCore(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view name : gf::art::PictureNames())
      benchmark::DoNotOptimize(gf::art::RenderPicture(name));
  }
}
BENCHMARK(BM_ArtAllPicturesOneCore)->Unit(benchmark::kMillisecond);

void BM_ArtAllSoundsOneCore(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view name : gf::art::SoundNames())
      benchmark::DoNotOptimize(gf::art::RenderSound(name));
  }
}
BENCHMARK(BM_ArtAllSoundsOneCore)->Unit(benchmark::kMillisecond);

// The pieces that dominate: one gem, one backdrop, one music track.
void BM_ArtPicture(benchmark::State& state, const char* name) {
  for (auto _ : state) benchmark::DoNotOptimize(gf::art::RenderPicture(name));
}
BENCHMARK_CAPTURE(BM_ArtPicture, Gem, "orbs_1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArtPicture, Backdrop, "SkyNight")->Unit(benchmark::kMillisecond);

void BM_ArtTrack(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(gf::art::RenderSound("AudioBGM0"));
}
BENCHMARK(BM_ArtTrack)->Unit(benchmark::kMillisecond);

}  // namespace
