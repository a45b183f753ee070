#include <benchmark/benchmark.h>

#include <string>

#include "platform/draw_list.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/tween.h"

namespace {

// One frame as a backend runs it (Step, then collect the draw list) with as
// many objects as a game screen's pools make, each with a sprite and a
// position tween that never ends.
void BM_FrameWithSpritesAndTweens(benchmark::State& state) {
  gf::Runtime rt;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    gf::Object* obj = rt.CreateObject("Gem");
    obj->localPosition = {static_cast<float>(i % 6 + 1), static_cast<float>(i / 6 % 7 + 1), 0};
    auto* sprite = obj->AddComponent<gf::SpriteRenderer>();
    sprite->picture = "orbs_" + std::to_string(i % 10 + 1);
    gf::Tween::Of(obj)
        ->MoveTo(gf::Vec2{obj->localPosition.x, obj->localPosition.y - 1}, 0.98f, gf::Ease::QuadIn)
        .SetLoop(gf::LoopType::PingPong);
  }
  gf::DrawList list;
  for (auto _ : state) {
    rt.Step();
    list.Clear();
    rt.CollectDraws(list);
    benchmark::DoNotOptimize(list.items().data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithSpritesAndTweens)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
