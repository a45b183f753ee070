/*
 * Turns a swap argument and a set of options into one played turn and its printed report. RunLab
 * reads and parses the board file, then hands the layout to RunLabOnBoard, which seeds the shared
 * generator, fills a session, makes the swap or the scan, and lets LabTurn play a burst to rest. A
 * refusal comes back as false with its reason in why, which RunLab writes to err before it returns
 * kLabBadInput. The report reaches out only when the whole turn succeeded.
 */
#include "lab/lab_command.h"

#include <cmath>
#include <ostream>

#include "lab/lab_session.h"
#include "lab/lab_turn.h"
#include "levels/level_table.h"
#include "platform/printable.h"
#include "platform/random.h"
#include "platform/read_file.h"

namespace gf {

// Cuts the text at its first two commas: "2,3,LEFT" gives x 2, y 3 and DC::LEFT. A third comma
// stays in the direction part, which must match one of the four words exactly, so it is refused.
// On false, out may already hold some of the numbers.
bool ParseLabSwap(std::string_view text, LabSwapArg& out, std::string& why) {
  const size_t c1 = text.find(','), c2 = c1 == std::string_view::npos ? c1 : text.find(',', c1 + 1);
  if (c2 == std::string_view::npos) {
    why = "expected X,Y,DIR";
    return false;
  }
  auto number = [](std::string_view s, int& v) {
    // Three digits keep v at 999 or less, so the sum below cannot overflow. Whether the cell is on
    // the board is decided later, in RunLabOnBoard.
    if (s.empty() || s.size() > 3) return false;
    v = 0;
    for (char ch : s) {
      if (ch < '0' || ch > '9') return false;
      v = v * 10 + (ch - '0');
    }
    return true;
  };
  if (!number(text.substr(0, c1), out.x) || !number(text.substr(c1 + 1, c2 - c1 - 1), out.y)) {
    why = "X and Y are whole numbers";
    return false;
  }
  const std::string_view dir = text.substr(c2 + 1);
  if (dir == "LEFT")
    out.dir = DC::LEFT;
  else if (dir == "RIGHT")
    out.dir = DC::RIGHT;
  else if (dir == "UP")
    out.dir = DC::UP;
  else if (dir == "DOWN")
    out.dir = DC::DOWN;
  else {
    why = "DIR is LEFT, RIGHT, UP or DOWN";
    return false;
  }
  return true;
}

bool RunLabOnBoard(const BoardLayout& layout, const LabOptions& o, LabReport& report,
                   std::string& why) {
  // Equal means both were given or neither was; either way the run is refused.
  if (o.swap.has_value() == o.scan) {
    why = "give exactly one of --swap X,Y,DIR and --scan";
    return false;
  }
  const LevelRow* row = FindLevelRow(o.level);
  if (!row) {
    why = "there is no level " + std::to_string(o.level) + " (1 to " + std::to_string(kLevelCount) +
          ")";
    return false;
  }

  // Must come before the session is set up: seeded after BuildColorTable, the colours would depend
  // on whatever the shared generator had done before.
  Rng().Seed(o.seed);
  LabSession s;
  // As the level preparation does: the colour table first, then the level's
  // parameters; its pre-set essences are left out, the board is the file's.
  s.supply.BuildColorTable(o.level);
  s.supply.SetLevelInfo(MakeLevelInfo(*row));
  s.supply.SetLevelGemKind(row->colours);
  s.supply.UpdateChanceInfo();
  s.counters.statVitalPoint = s.supply.lvlInfo.vitalPoint;
  s.counters.moveRemains = s.supply.lvlInfo.maxMove;
  s.Load(layout);

  report = LabReport{};
  report.level = o.level;
  for (int i = 0; i < s.supply.levelGemKind; ++i)
    report.colours.push_back(s.supply.arrGemIdx[static_cast<size_t>(i)]);

  LabTurn turn(s);
  bool burst = false;
  if (o.swap) {
    const LabSwapArg& a = *o.swap;
    const CellPos from{a.x, a.y}, to = from + LabSession::Step(a.dir);
    if (!s.board.ValidIndex(from.x, from.y) || !s.board.ValidIndex(to.x, to.y)) {
      why = "the swap leaves the board";
      return false;
    }
    // The turn cycle only starts a swap from a gem that can be dragged onto
    // a cell that can take it, and only when both cells hold a gem.
    if (!s.board.AbleToDrag(from.x, from.y)) {
      why = "the gem at the start cell cannot be dragged (none, a hazard, or a held cell)";
      return false;
    }
    if (!s.board.IsPossibleTarget(to.x, to.y) || !s.board.GetGem(to.x, to.y)) {
      why = "the neighbour cell cannot take part in a swap (no gem, bound, wall or pass)";
      return false;
    }
    // The movement finds both gems by their cells, so it has to run while the board still has them
    // in their old places; Swap follows it. Its frames count in report.seconds even when the swap
    // bursts nothing.
    turn.PlaySwapMovement(from, to);
    const auto outcome = s.Swap(from.x, from.y, a.dir);
    report.swap = LabSwap{from, to, a.dir, outcome.counted};
    burst = outcome.burst;
  } else {
    burst = s.records.CheckScanBurstInfo();
  }
  // Taken before PlayToRest changes the board. Without a burst nothing is played after this, so
  // passes stays empty.
  report.before = s.Snapshot();
  if (burst && !turn.PlayToRest(kLabMaxTurnSeconds)) {
    why = "the board did not come to rest within " + std::to_string(int(kLabMaxTurnSeconds)) +
          " s of game time";
    return false;
  }
  report.passes = turn.passes();
  // Rounded to whole milliseconds: 7 frames at 60 a second are 0.11666... s and are reported as
  // 0.117.
  report.seconds = std::round(turn.seconds() * 1000) / 1000;
  report.score = s.counters.statScore;
  report.statVitalPoint = s.counters.statVitalPoint;
  report.moves = s.counters.moves;
  report.board = s.Snapshot();
  return true;
}

int RunLab(const LabOptions& o, std::ostream& out, std::ostream& err) {
  // A board is seven short lines; comments around them are allowed, a
  // file of megabytes is not a board.
  constexpr size_t kMaxBoardBytes = size_t{1} << 20;
  std::string text, why;
  if (!ReadFileCapped(o.boardFile, kMaxBoardBytes, &text, &why)) {
    err << "lab: the board file: " << why << '\n';
    return kLabBadInput;
  }
  BoardFileError error;
  const auto layout = ParseBoardText(text, error);
  if (!layout) {
    err << Printable(o.boardFile) << ":" << error.line << ": " << Printable(error.message) << '\n';
    return kLabBadInput;
  }
  LabReport report;
  if (!RunLabOnBoard(*layout, o, report, why)) {
    err << "lab: " << why << '\n';
    return kLabBadInput;
  }
  if (o.json)
    out << LabReportJson(report).dump() << '\n';
  else
    out << LabReportText(report);
  return kLabOk;
}

}  // namespace gf
