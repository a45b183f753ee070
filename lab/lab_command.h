#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "board/board_types.h"
#include "board/board_file.h"
#include "lab/lab_report.h"

namespace gf {

// The board lab: load a board from a file, make one swap or scan the whole
// board, play the turn to its end on the headless clock (every pass, drop,
// settle and cascade, new gems from the seeded supply) and report it.
//   gemfall lab --board FILE (--swap X,Y,DIR | --scan) [--level N] [--seed S] [--json]
struct LabSwapArg {
  int x = 0, y = 0;
  DC dir = DC::HOLD;
};

struct LabOptions {
  std::string boardFile;
  std::optional<LabSwapArg> swap;
  bool scan = false;
  int level = 1;
  // The shared generator is seeded with this (1 when not given), so the
  // level's colour table, and so the report, is the same run after run.
  uint64_t seed = 1;
  bool json = false;
};

// "X,Y,DIR" with DIR one of LEFT, RIGHT, UP, DOWN.
bool ParseLabSwap(std::string_view text, LabSwapArg& out, std::string& why);

// Exit status of a lab run: 0 done, 2 a malformed board file (the message
// names its line) or a bad argument.
inline constexpr int kLabOk = 0;
inline constexpr int kLabBadInput = 2;

// A turn that has not come to rest after this much game time is reported
// as an error rather than run for ever.
inline constexpr double kLabMaxTurnSeconds = 300;

// Runs the lab on a board already read; false with why for an argument the
// rules refuse (off-board swap, a gem that cannot be dragged, no level N).
bool RunLabOnBoard(const BoardLayout& board, const LabOptions& options, LabReport& report,
                   std::string& why);

// The whole command: reads options.boardFile, writes the report (JSON or
// text) to out and problems to err, and gives the exit status.
int RunLab(const LabOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gf
