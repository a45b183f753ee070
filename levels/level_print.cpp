/*
 * Renders the level table as an aligned text listing and as a JSON array. Both forms walk kLevels
 * in order and expand each row through MakeLevelInfo, taking only colours and preset straight from
 * the row, because LevelInfo is not given them. The text form builds all its cells as strings
 * first, since no line can be padded until the widest cell of each column is known.
 */
#include "levels/level_print.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "levels/level_table.h"

namespace gf {
namespace {

// The order must match the array Cells returns and the column indexes in the numeric test of
// PrintLevelTable; a new column touches all three, and the size 12 as well.
constexpr std::array<const char*, 12> kHeads = {
    "Level", "Moves",  "Goal",  "Colours", "Essence chance", "Essence weights",
    "Pearl", "Hazard", "Shock", "Covers",  "Smoke",          "Pre-set"};

std::string Blank(int v) {
  return v == 0 ? std::string() : std::to_string(v);
}

// Zero weights are left out: level 27 gives "S4 O2 A1", level 12 just "O1", level 1 an empty cell.
std::string Weights(const LevelInfo& li) {
  std::string w;
  auto add = [&](char c, int n) {
    if (n <= 0) return;
    if (!w.empty()) w += ' ';
    w += c + std::to_string(n);
  };
  add('S', li.chanceSplash);
  add('O', li.chanceOneMore);
  add('A', li.chanceAllSame);
  return w;
}

// The cells of one level as people read them; blank where the level keeps
// the default.
std::array<std::string, 12> Cells(const LevelRow& row) {
  const LevelInfo li = MakeLevelInfo(row);
  std::string hazard;
  // Level 31 reads "21 bound"; with a zero chance the cell stays blank whatever the type is.
  if (li.chanceHazard > 0)
    hazard = std::to_string(li.chanceHazard) + (li.hazardType == 1   ? " frozen"
                                                : li.hazardType == 2 ? " bound"
                                                                     : " either");
  std::string covers = Blank(li.countBlind);
  if (li.moveBlind) covers += " moving";
  return {std::to_string(li.number),
          std::to_string(li.maxMove),
          std::to_string(li.vitalPoint) + (li.clearType == 1 ? " bulbs" : ""),
          std::to_string(row.colours),
          Blank(li.chanceEsnc),
          Weights(li),
          Blank(li.chancePearl),
          hazard,
          Blank(li.chanceShock),
          covers,
          li.smokeArea ? "yes" : "",
          row.preset == EN_ESNC::NONE ? "" : EsncName(row.preset)};
}

}  // namespace

void PrintLevelTable(std::ostream& out) {
  std::vector<std::array<std::string, 12>> rows;
  std::array<size_t, 12> width{};
  for (size_t c = 0; c < kHeads.size(); ++c) width[c] = std::string(kHeads[c]).size();
  for (const LevelRow& row : level_table::kLevels) {
    rows.push_back(Cells(row));
    for (size_t c = 0; c < width.size(); ++c) width[c] = std::max(width[c], rows.back()[c].size());
  }
  auto line = [&](const auto& cells) {
    std::string s;
    for (size_t c = 0; c < width.size(); ++c) {
      // Copying into a string lets the same lambda take the heads, which are char pointers, and
      // the rows.
      std::string cell = cells[c];
      // Numbers line up on the right, words on the left.
      const bool numeric = c == 0 || c == 1 || c == 3 || c == 4 || c == 6 || c == 8;
      // The unsigned subtraction cannot wrap, because width was measured over the heads and all
      // the rows.
      const std::string pad(width[c] - cell.size(), ' ');
      s += numeric ? pad + cell : cell + pad;
      if (c + 1 < width.size()) s += "  ";
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    out << s << '\n';
  };
  line(kHeads);
  for (const auto& r : rows) line(r);
}

// Zeros stay zeros here, where the text form leaves blanks, so each object has the same keys.
nlohmann::json LevelTableJson() {
  nlohmann::json all = nlohmann::json::array();
  for (const LevelRow& row : level_table::kLevels) {
    const LevelInfo li = MakeLevelInfo(row);
    nlohmann::json j;
    j["number"] = li.number;
    j["maxMove"] = li.maxMove;
    j["clearType"] = li.clearType;
    j["vitalPoint"] = li.vitalPoint;
    j["colours"] = row.colours;
    j["chanceEsnc"] = li.chanceEsnc;
    j["chanceSplash"] = li.chanceSplash;
    j["chanceOneMore"] = li.chanceOneMore;
    j["chanceAllSame"] = li.chanceAllSame;
    j["chancePearl"] = li.chancePearl;
    j["chanceHazard"] = li.chanceHazard;
    j["hazardType"] = li.hazardType;
    j["chanceShock"] = li.chanceShock;
    j["countBlind"] = li.countBlind;
    j["moveBlind"] = li.moveBlind;
    j["smokeArea"] = li.smokeArea;
    j["preset"] = row.preset == EN_ESNC::NONE ? nlohmann::json(nullptr)
                                              : nlohmann::json(EsncName(row.preset));
    all.push_back(std::move(j));
  }
  return all;
}

}  // namespace gf
