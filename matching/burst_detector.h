#pragma once

#include <string_view>
#include <vector>

#include "board/board.h"
#include "matching/cell_pos.h"
#include "matching/match_result.h"

namespace gf {

// Finds the burst shape round one centre cell and lists its cells. The order
// of the list is part of the answer: resolution puts the special gem a shape
// leaves at a fixed index of it, so every list below is written exactly in
// the order the rules give.
//
// The detector only reads the board. It looks outward from the centre, so a
// line passing next to the centre is found from one of its own cells.
class BurstDetector {
 public:
  explicit BurstDetector(const Board& board) : board_(board) {}

  // The entry point: the burst round pos for kind gKind, looking only in the
  // directions of the DC mask checkDir. Fills burstPos unless the answer is
  // NONE (then the caller ignores the list).
  E_MatchResult MakeBurstMapDir(CellPos pos, E_ColorType gKind, std::vector<CellPos>& burstPos,
                                DC checkDir);

  // Direct-neighbour tests: the neighbour exists, holds a gem object and its
  // recorded kind is gKind.
  bool CheckColorLeft(int x, int y, E_ColorType gKind) const;
  bool CheckColorRight(int x, int y, E_ColorType gKind) const;
  bool CheckColorDown(int x, int y, E_ColorType gKind) const;
  bool CheckColorUp(int x, int y, E_ColorType gKind) const;

  // A found mask of one to four bits turned into the steps of its map.
  E_MatchResult Check1Direction(int x, int y, DC dir, E_ColorType gKind,
                                std::vector<CellPos>& burstPos);
  E_MatchResult Check2Direction(int x, int y, DC dir, E_ColorType gKind,
                                std::vector<CellPos>& burstPos);
  E_MatchResult Check3Direction(int x, int y, DC dir, E_ColorType gKind,
                                std::vector<CellPos>& burstPos);
  E_MatchResult Check4Direction(int x, int y, DC dir, E_ColorType gKind,
                                std::vector<CellPos>& burstPos);

  // The four decision procedures; directions are unit steps.
  E_MatchResult MakeOneDirMap(int x, int y, CellPos dirFwd, E_ColorType gKind,
                              std::vector<CellPos>& burstPos);
  E_MatchResult MakeTwoDirMap(int x, int y, CellPos dir1, CellPos dir2, E_ColorType gKind,
                              std::vector<CellPos>& burstPos);
  E_MatchResult MakeThreeDirMap(int x, int y, CellPos dir1, CellPos dir2, CellPos dir3,
                                E_ColorType gKind, std::vector<CellPos>& burstPos);
  E_MatchResult MakeFourDirMap(int x, int y, E_ColorType gKind, std::vector<CellPos>& burstPos);

  // Shape tests across two directions whose direct neighbours already match.
  // On success each replaces burstPos with its cells; on failure burstPos is
  // left as it was.
  bool CheckBurstLine5(int x, int y, CellPos dir1, CellPos dir2, E_ColorType gKind,
                       std::vector<CellPos>& burstPos) const;
  bool CheckBurstAngle5(int x, int y, CellPos dir1, CellPos dir2, E_ColorType gKind,
                        std::vector<CellPos>& burstPos) const;
  bool CheckBurstTway5(int x, int y, CellPos dir1, CellPos dir2, E_ColorType gKind,
                       std::vector<CellPos>& burstPos) const;
  bool CheckBurstLine4(int x, int y, CellPos dir1, CellPos dir2, E_ColorType gKind,
                       std::vector<CellPos>& burstPos) const;

  static void SetBurstGems(std::vector<CellPos>& dst, const std::vector<CellPos>& src);
  static void AddGem(std::vector<CellPos>& burstPos, CellPos pos) { burstPos.push_back(pos); }

  // ALL less the direction vct points in; the swap uses it so that neither
  // swapped cell counts the other.
  static DC GetDirException(Vec2 vct);

  // The decision labels of the last MakeBurstMapDir, innermost first. They
  // are written to the debug log as they are taken; keeping them lets a test
  // or the lab say which rule decided.
  const std::vector<std::string_view>& labels() const { return labels_; }

 private:
  // On the board and its recorded kind is k.
  bool Matches(CellPos p, E_ColorType k) const;
  void Label(std::string_view label);

  const Board& board_;
  std::vector<std::string_view> labels_;
};

}  // namespace gf
