// The software painter's first frame at a new size: every picture is
// converted to the size it is drawn at then, so the frame after a window
// grows to full screen (or the endless run's next sky at 4K) pays for
// millions of converted pixels. The game screen's backdrop as drawn in a
// full screen 3840x2160 window (a 1215x2160 canvas, the sky 1769x3188),
// from a fresh painter each time: conversion, and the frame painted.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/art_media.h"
#include "art/picture.h"
#include "platform/draw_list.h"
#include "platform/sdl/offscreen.h"

namespace {

void BM_FirstFrameOfTheSkyAt4K(benchmark::State& state) {
  gf::art::Picture("SkyNight");
  const gf::MediaSources media = gf::ArtMedia();
  gf::Camera camera;
  camera.orthographicSize = 4.8f;
  camera.pixelWidth = 1215;
  camera.pixelHeight = 2160;
  for (auto _ : state) {
    state.PauseTiming();
    auto canvas = std::make_unique<gf::sdl::OffscreenRender>(camera.pixelWidth, camera.pixelHeight,
                                                             media.pictures, media.fonts);
    gf::DrawList list;
    gf::DrawItem sky;
    sky.picture = "SkyNight";
    sky.size = {1769.0f / 225, 3188.0f / 225};  // 225 pixels to the unit
    sky.color = gf::Color(0, 0.5f, 0.4f, 1);
    list.Add(sky);
    state.ResumeTiming();
    canvas->Paint(list, camera);
    state.PauseTiming();
    canvas.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrameOfTheSkyAt4K)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
