#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/board_types.h"
#include "board/board_file.h"
#include "matching/burst_resolver.h"
#include "matching/cell_pos.h"

namespace gf {

class LabSession;

// One record as it stands after a pass.
struct LabRecord {
  E_MatchResult shape = E_MatchResult::NONE;
  E_ColorType kind = E_ColorType::NONE;
  std::vector<CellPos> cells;  // shape cells first, then the extra cells
  int shapeCells = 0;
  int moreCnt = 0;
  bool hasBomb = false;
  bool hasThunder = false;
  int burstCnt = 0;
};

struct LabPass {
  std::vector<LabRecord> records;  // the records that burst in the pass
  int points = 0;                  // what statScore gained
  std::vector<SpecialGem> specials;
  int comboCount = 0;
  // Gems the drop phase after the pass gave a move (DropColumn's count; the
  // settle loop's own slides and drops are not in it).
  int drops = 0;
};

struct LabSwap {
  CellPos from, to;
  DC dir = DC::HOLD;
  bool counted = false;
};

// What one lab run did, for the JSON and text forms.
struct LabReport {
  int level = 1;
  std::vector<E_ColorType> colours;  // the level's colour list in order
  std::optional<LabSwap> swap;       // none for a scan
  BoardLayout before;                // after the swap, before the first pass
  std::vector<LabPass> passes;       // every pass of the turn, cascades included
  int score = 0;
  int statVitalPoint = 0;
  int moves = 0;
  // Game time of the whole turn: the swap movement, the passes, drops and
  // settling, until input would open again.
  double seconds = 0;
  BoardLayout board;  // at rest at the end of the turn
};

// Runs one resolution pass of the session's live records and notes it
// (its drops are the caller's to fill in).
LabPass RunLabPass(LabSession& s);

// Seven strings in the board file's token format, top row first.
std::vector<std::string> BoardRows(const BoardLayout& layout);

nlohmann::ordered_json LabReportJson(const LabReport& report);
std::string LabReportText(const LabReport& report);

}  // namespace gf
