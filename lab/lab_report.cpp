/*
 * Collects what a resolution pass did and writes a finished run as JSON or text. RunLabPass works
 * on the live session and copies the results out, so a LabPass still holds them after later passes
 * have changed the records. The two report writers only read the LabReport gathered that way and
 * leave the session alone. Board cells go through FormatBoardToken in both forms, so they share
 * one notation.
 */
#include "lab/lab_report.h"

#include <algorithm>
#include <sstream>

#include "lab/lab_session.h"

namespace gf {
namespace {

nlohmann::ordered_json CellJson(CellPos p) {
  return nlohmann::ordered_json::array({p.x, p.y});
}

std::string CellText(CellPos p) {
  return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

const char* DirName(DC d) {
  switch (d) {
    case DC::LEFT:
      return "LEFT";
    case DC::RIGHT:
      return "RIGHT";
    case DC::DOWN:
      return "DOWN";
    case DC::UP:
      return "UP";
    default:
      return "HOLD";
  }
}

std::string KindText(E_ColorType k) {
  return FormatBoardToken(BoardToken{k, EN_BLK::NORMAL, EN_ESNC::NONE, kHazardNone});
}

// The board with row numbers on the left and column numbers below, each
// cell padded so that marks do not shift the columns.
void DrawBoard(std::ostringstream& out, const BoardLayout& layout) {
  // The highest y is written first, which leaves row 0 at the foot, next to the column numbers.
  for (int y = BoardLayout::kRows - 1; y >= 0; --y) {
    std::string line = "  " + std::to_string(y) + " |";
    for (int x = 0; x < BoardLayout::kColumns; ++x) {
      std::string t = FormatBoardToken(layout.At(x, y));
      // Pads a short token to four characters but never cuts a longer one. With the space in
      // front, a cell of up to four characters takes five, the same step as the numbers in the
      // footer.
      t.resize(std::max<size_t>(t.size(), 4), ' ');
      line += ' ' + t;
    }
    // Drops the padding after the last cell. The bar after the row number guarantees a character
    // to find, so the search cannot come back empty and wipe the line.
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
  // Fixed text for columns 0 to 5, five characters apart; it has to change together with kColumns
  // or the cell width above.
  out << "      0    1    2    3    4    5\n";
}

}  // namespace

LabPass RunLabPass(LabSession& s) {
  LabPass pass;
  // statScore runs on over the whole turn, so the pass is worth the difference: from 120 to 300 it
  // earned 180 points.
  const int score = s.counters.statScore;
  s.resolver.DealBurstPass();
  pass.points = s.counters.statScore - score;
  pass.comboCount = s.counters.comboCount;
  pass.specials = s.resolver.madeSpecials();
  // Records that burst stay live until the next pass retires them.
  for (const BurstInfo* r : s.records.allBurstInfo) {
    LabRecord rec;
    rec.shape = r->resultType;
    rec.kind = r->gemKind;
    rec.cells = r->burstPos;
    rec.shapeCells = ShapeCellCount(r->resultType);
    rec.moreCnt = r->moreCnt;
    rec.hasBomb = r->hasBomb;
    rec.hasThunder = r->hasThunder;
    rec.burstCnt = r->burstCnt;
    pass.records.push_back(std::move(rec));
  }
  return pass;
}

std::vector<std::string> BoardRows(const BoardLayout& layout) {
  std::vector<std::string> rows;
  for (int y = BoardLayout::kRows - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < BoardLayout::kColumns; ++x) {
      if (x) row += ' ';
      row += FormatBoardToken(layout.At(x, y));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// ordered_json keeps keys in the order they are added, so the order of the assignments is the
// order in the output. The level number, the swap's direction and the board before the first pass
// appear only in the text form.
nlohmann::ordered_json LabReportJson(const LabReport& r) {
  using J = nlohmann::ordered_json;
  J out;
  J colours = J::array();
  for (E_ColorType k : r.colours) colours.push_back(ToInt(k));
  out["colours"] = colours;
  if (r.swap) {
    out["swap"] = {{"from", CellJson(r.swap->from)},
                   {"to", CellJson(r.swap->to)},
                   {"counted", r.swap->counted}};
  } else {
    // A scan still writes the key, with null, so a reader finds the same top-level keys in either
    // kind of run.
    out["swap"] = nullptr;
  }
  J passes = J::array();
  for (const LabPass& p : r.passes) {
    J records = J::array();
    for (const LabRecord& rec : p.records) {
      J cells = J::array();
      for (CellPos c : rec.cells) cells.push_back(CellJson(c));
      records.push_back({{"shape", std::string(MatchResultName(rec.shape))},
                         {"kind", ToInt(rec.kind)},
                         {"cells", cells},
                         {"moreCnt", rec.moreCnt},
                         {"hasBomb", rec.hasBomb},
                         {"hasThunder", rec.hasThunder},
                         {"burstCnt", rec.burstCnt}});
    }
    J specials = J::array();
    for (const SpecialGem& g : p.specials)
      specials.push_back(
          {{"cell", CellJson(g.cell)}, {"kind", ToInt(g.kind)}, {"essence", EsncName(g.essence)}});
    passes.push_back({{"records", records},
                      {"points", p.points},
                      {"specials", specials},
                      {"comboCount", p.comboCount},
                      {"drops", p.drops}});
  }
  out["passes"] = passes;
  out["score"] = r.score;
  out["statVitalPoint"] = r.statVitalPoint;
  out["moves"] = r.moves;
  out["seconds"] = r.seconds;
  out["board"] = BoardRows(r.board);
  return out;
}

std::string LabReportText(const LabReport& r) {
  std::ostringstream out;
  out << "Level " << r.level << ", colours";
  for (E_ColorType k : r.colours) out << ' ' << ToInt(k);
  out << '\n';
  if (r.swap) {
    out << "Swap " << CellText(r.swap->from) << ' ' << DirName(r.swap->dir) << " with "
        << CellText(r.swap->to)
        << (r.swap->counted ? ", counted as a move" : ", same kinds: no move") << '\n';
  } else {
    out << "Scan of the whole board\n";
  }
  out << "\nBoard before the first pass:\n";
  DrawBoard(out, r.before);
  if (r.passes.empty()) out << "\nNo burst.\n";
  for (size_t i = 0; i < r.passes.size(); ++i) {
    const LabPass& p = r.passes[i];
    out << "\nPass " << i + 1 << ": +" << p.points << " points, combo " << p.comboCount << ", "
        << p.drops << " gems dropped after it\n";
    // A record stays live for the pass after its last burst, which retires it.
    if (p.records.empty()) out << "  nothing left to burst; the finished records are retired\n";
    for (const LabRecord& rec : p.records) {
      out << "  " << MatchResultName(rec.shape) << " of " << KindText(rec.kind) << ":";
      for (size_t c = 0; c < rec.cells.size(); ++c) {
        // Marks where the shape ends and the extra cells begin: with shapeCells 3 and five cells,
        // the plus stands before the fourth. A record without extra cells never reaches that index
        // and gets no plus.
        if (static_cast<int>(c) == rec.shapeCells) out << "  +";
        out << ' ' << CellText(rec.cells[c]);
      }
      // The first burst is not part of moreCnt, hence the 1: with moreCnt 2, a record that has
      // burst once reads "burst 1 of 3".
      out << "\n    burst " << rec.burstCnt << " of " << 1 + rec.moreCnt;
      if (rec.hasBomb) out << ", blast";
      if (rec.hasThunder) out << ", fizzle";
      out << '\n';
    }
    for (const SpecialGem& g : p.specials)
      out << "  special " << EsncName(g.essence) << " gem of " << KindText(g.kind) << " at "
          << CellText(g.cell) << '\n';
  }
  out << "\nBoard at rest after " << r.seconds << " s:\n";
  DrawBoard(out, r.board);
  out << "\nScore " << r.score << ", goal left " << r.statVitalPoint << ", moves " << r.moves
      << '\n';
  return out.str();
}

}  // namespace gf
