#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/pref_store.h"
#include "store/map_records.h"
#include "store/sqlite_pref_store.h"

namespace {

// Runs `body` with a real store file in a fresh folder installed as
// gf::Prefs().
template <class Body>
void WithStoreFile(benchmark::State& state, Body body) {
  char tmpl[] = "/tmp/gemfall-bench-XXXXXX";
  if (!mkdtemp(tmpl)) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  const std::string dir = tmpl;
  {
    gf::SqlitePrefStore store(dir);
    if (!store.Persistent()) {
      state.SkipWithError("the store fell back to memory");
    } else {
      gf::SetPrefs(&store);
      body();
      gf::SetPrefs(nullptr);
    }
  }
  std::filesystem::remove_all(dir);
}

// A level won with a new best score: one read and one committed write, with
// the fsync that makes it survive a crash.
void BM_SetLevelScoreNewBest(benchmark::State& state) {
  WithStoreFile(state, [&] {
    int score = 0;
    for (auto _ : state) gf::MapRecords::SetLevelScore(12, ++score);
  });
}
BENCHMARK(BM_SetLevelScoreNewBest);

// A result no better than the stored one: the read alone.
void BM_SetLevelScoreNotBetter(benchmark::State& state) {
  WithStoreFile(state, [&] {
    gf::MapRecords::SetLevelScore(12, 1000000);
    for (auto _ : state) gf::MapRecords::SetLevelScore(12, 5000);
  });
}
BENCHMARK(BM_SetLevelScoreNotBetter);

}  // namespace
