#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "gravity/gravity.h"
#include "board/board_file.h"
#include "lab/lab_session.h"
#include "lab/lab_turn.h"
#include "levels/level_table.h"
#include "matching/burst_detector.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

using gf::BoardLayout;
using gf::LabSession;

BoardLayout Layout(std::string_view text) {
  gf::BoardFileError error;
  auto layout = gf::ParseBoardText(text, error);
  if (!layout) std::abort();
  return *layout;
}

// Level 1's colours and chances, as the lab sets them up.
void SetUpLevel(LabSession& s, int level) {
  s.supply.BuildColorTable(level);
  const gf::LevelRow* row = gf::FindLevelRow(level);
  if (!row) std::abort();
  s.supply.SetLevelInfo(gf::MakeLevelInfo(*row));
  s.supply.SetLevelGemKind(row->colours);
  s.supply.UpdateChanceInfo();
}

// A plus of five round (2, 3) with a line of four beside it: the detector
// walks all four directions and tries every shape of five before it settles.
constexpr std::string_view kPlusBoard = R"(
3 4 3 4 2 4
4 3 1 2 4 2
3 1 1 1 1 4
2 3 1 2 4 2
2 4 3 4 2 4
4 1 4 2 4 2
2 3 4 3 4 3
)";

// Shape detection for one cell: the centre of the plus, all directions.
void BM_ShapeDetectionOneCell(benchmark::State& state) {
  LabSession s;
  s.Load(Layout(kPlusBoard));
  gf::BurstDetector detector(s.board);
  std::vector<gf::CellPos> cells;
  cells.reserve(16);
  for (auto _ : state) {
    cells.clear();
    benchmark::DoNotOptimize(
        detector.MakeBurstMapDir({2, 4}, gf::E_ColorType(1), cells, gf::DC::ALL));
  }
  if (cells.size() < 5) state.SkipWithError("the plus was not found");
}
BENCHMARK(BM_ShapeDetectionOneCell);

// A full board with four bursts on it (two lines of three, a line of four,
// an L of five): what the scan after every drop finds.
constexpr std::string_view kBusyBoard = R"(
3 4 3 4 2 4
4 3 4 2 2 2
3 4 3 4 1 4
2 3 3 3 3 2
2 4 3 4 2 4
1 1 1 2 4 2
2 3 4 3 4 3
)";

// CheckScanBurstInfo over all 42 cells; the records it makes go back to the
// pool between scans, as a resolution pass would return them.
void BM_CheckScanBurstInfoFullBoard(benchmark::State& state) {
  LabSession s;
  s.Load(Layout(kBusyBoard));
  size_t found = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.records.CheckScanBurstInfo());
    found = s.records.allBurstInfo.size();
    for (gf::BurstInfo* info : s.records.allBurstInfo) s.records.PushExBurstInfo(info);
    s.records.allBurstInfo.clear();
  }
  if (found < 3) state.SkipWithError("the scan found too few bursts");
  state.counters["records"] = static_cast<double>(found);
}
BENCHMARK(BM_CheckScanBurstInfoFullBoard);

// DropColumn over every column after the lowest four rows have burst (24
// gems gone): three gems lowered and four new ones per column, each given
// its move. The board is laid out again between drops, off the clock.
void BM_DropColumnAllColumnsAfterLargeBurst(benchmark::State& state) {
  gf::Rng().Seed(3);
  LabSession s;
  SetUpLevel(s, 1);
  gf::ANIM_STAT animStat = gf::ANIM_STAT::READY;
  gf::Gravity gravity(s.board, s.supply, s.records, animStat);
  const BoardLayout layout = Layout(kBusyBoard);
  int moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (gf::Object* gem : gravity.mArrangeHash)
      if (auto* a = gem->GetComponent<gf::GemAction>()) a->mMoves.clear();
    gravity.mArrangeHash.clear();
    s.Load(layout);
    for (int x = 0; x < s.board.xSize; ++x)
      for (int y = 0; y < 4; ++y) {
        gf::Object* gem = s.board.GetGem(x, y);
        s.board.SetGem(x, y, nullptr);
        s.supply.PushExGem(gem);
      }
    gravity.CheckEmptyCell();
    state.ResumeTiming();
    moved = 0;
    for (int x = 0; x < s.board.xSize; ++x) moved += gravity.DropColumn(x, true);
  }
  if (moved != 42) state.SkipWithError("the drop did not move every gem of the board");
  state.counters["moves"] = moved;
}
BENCHMARK(BM_DropColumnAllColumnsAfterLargeBurst);

// One whole turn in the model, as the board lab plays it on the headless
// clock: the swap movement, the swap written into the board, then every
// resolution pass, drop and settling sweep of the cascade until the board is
// at rest. A fresh session is laid out for each turn off the clock.
constexpr std::string_view kCascadeBoard = R"(
3 4 3 4 2 4
4 3 4 2 4 2
3 4 3 4 2 4
2 3 4 2 4 2
2 4 1 4 2 4
1 1 2 1 4 2
2 3 4 3 4 3
)";

void BM_ModelWholeTurn(benchmark::State& state) {
  const BoardLayout layout = Layout(kCascadeBoard);
  double frames = 0, passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gf::Rng().Seed(11);
    auto s = std::make_unique<LabSession>();
    SetUpLevel(*s, 1);
    s->Load(layout);
    state.ResumeTiming();
    gf::LabTurn turn(*s);
    // The 2 at (2, 1) goes up into the row of 1s; the 1 above comes down.
    turn.PlaySwapMovement({2, 1}, {2, 2});
    const auto outcome = s->Swap(2, 1, gf::DC::UP);
    if (!outcome.burst || !turn.PlayToRest(60)) {
      state.SkipWithError("the swap did not burst or the board did not settle");
      break;
    }
    frames = turn.seconds() * 30;
    passes = static_cast<double>(turn.passes().size());
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["passes"] = passes;
}
BENCHMARK(BM_ModelWholeTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
