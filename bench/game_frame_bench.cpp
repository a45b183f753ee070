#include <benchmark/benchmark.h>

#include "bench/headless_game.h"
#include "platform/log.h"

namespace {

using gf::bench::HeadlessGame;

// One headless frame of the game screen (input, Step, the draw list
// collected and sorted) with level 1 open and nothing moving: the board at
// rest, the level-ready banner gone after a first swap.
void BM_GameFrameAtRest(benchmark::State& state) {
  HeadlessGame game(1, false, 1);
  if (!game.RunUntilSwappable(900) || !game.SwapBest() || !game.RunUntilSwappable(900)) {
    state.SkipWithError("level 1 did not come to rest");
    return;
  }
  game.backend.Frames(60);
  for (auto _ : state) game.backend.Frame();
  if (!game.CanSwap()) state.SkipWithError("the board left its rest");
  state.counters["draws"] = static_cast<double>(game.backend.draws().items().size());
}
BENCHMARK(BM_GameFrameAtRest)->Unit(benchmark::kMicrosecond);

// One headless frame in the middle of a cascade of an endless run: bursts,
// drops and settling, with their effects, point labels and sounds. Between
// cascades the next greedy swap is made off the clock; a run that ends is
// started again.
void BM_GameFrameInCascade(benchmark::State& state) {
  HeadlessGame game(1, true, 1);
  uint64_t cascadeFrames = 0, cascades = 0;
  auto nextCascade = [&] {
    for (int tries = 0; tries < 50; ++tries) {
      if (game.LevelOver()) game.Load(1, true, cascades + 2);
      if (!game.RunUntilSwappable(1800)) return false;
      game.SwapBest();
      if (game.backend.RunUntil([&] { return game.InCascade() || game.CanSwap(); }, 120) &&
          game.InCascade())
        return true;
    }
    return false;
  };
  for (auto _ : state) {
    if (!game.InCascade()) {
      state.PauseTiming();
      const bool ok = nextCascade();
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("no cascade came");
        break;
      }
      ++cascades;
    }
    game.backend.Frame();
    ++cascadeFrames;
  }
  state.counters["frames_per_cascade"] =
      cascades ? static_cast<double>(cascadeFrames) / static_cast<double>(cascades) : 0;
}
BENCHMARK(BM_GameFrameInCascade)->Unit(benchmark::kMicrosecond);

}  // namespace
