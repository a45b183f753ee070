#include <sstream>
#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "board/board_file.h"
#include "lab/lab_command.h"
#include "lab/lab_report.h"
#include "platform/log.h"

namespace gf::fuzz {
namespace {

bool SameToken(const BoardToken& a, const BoardToken& b) {
  return a.gem == b.gem && a.block == b.block && a.essence == b.essence && a.hazard == b.hazard;
}

// FNV-1a: the same bytes always choose the same level, seed and swap, so a
// kept input replays the very run that failed.
uint64_t Hash(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

LabOptions ChooseRun(uint64_t h) {
  static constexpr DC kDirs[] = {DC::LEFT, DC::RIGHT, DC::UP, DC::DOWN};
  LabOptions o;
  o.level = 1 + static_cast<int>(h % 150);
  o.seed = h >> 32;
  if ((h >> 8) % 4 == 0) {
    o.scan = true;
  } else {
    o.swap = LabSwapArg{static_cast<int>((h >> 10) % BoardLayout::kColumns),
                        static_cast<int>((h >> 13) % BoardLayout::kRows), kDirs[(h >> 16) % 4]};
  }
  return o;
}

}  // namespace

std::string FuzzBoardFile(const uint8_t* data, size_t size) {
  Log::SetEnabled(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  BoardFileError error;
  const auto layout = ParseBoardText(text, error);
  if (!layout) {
    if (error.line < 1 || error.message.empty())
      return "refused without saying where or why (line " + std::to_string(error.line) + ")";
    return {};
  }

  // What the lab prints as the board must read back as the same board.
  std::string written;
  for (const std::string& row : BoardRows(*layout)) written += row + '\n';
  BoardFileError again;
  const auto reread = ParseBoardText(written, again);
  if (!reread) return "the board as written back does not parse: " + again.message + "\n" + written;
  for (int x = 0; x < BoardLayout::kColumns; ++x)
    for (int y = 0; y < BoardLayout::kRows; ++y)
      if (!SameToken(layout->At(x, y), reread->At(x, y)))
        return "cell " + std::to_string(x) + "," + std::to_string(y) +
               " changes when written back and read again";

  const LabOptions options = ChooseRun(Hash(text));
  LabReport report;
  std::string why;
  if (!RunLabOnBoard(*layout, options, report, why)) {
    if (why.empty()) return "the lab refused the run without a reason";
    return {};
  }
  // Both forms of the report must be made from whatever the turn left.
  const std::string json = LabReportJson(report).dump();
  const std::string picture = LabReportText(report);
  if (json.empty() || picture.empty()) return "an empty report";
  if (report.seconds < 0 || report.seconds > kLabMaxTurnSeconds)
    return "a turn of " + std::to_string(report.seconds) + " s was reported as done";
  return {};
}

}  // namespace gf::fuzz
