/*
 * Looks outward from one cell for gems of a given kind and names the shape they form, listing its
 * cells in a fixed order. MakeBurstMapDir gathers the matching direct neighbours into a mask, and
 * the check for that number of directions turns the bits into unit steps for a map procedure.
 * MakeOneDirMap judges a single arm; the two- and three-way maps run it once per arm into local
 * lists, then weigh those answers against shapes that span the centre. The tests run from CROSS5
 * through LINE5, ANGLE5, TWAY5 and LINE4 down to LINE3, so their order is the precedence.
 */
#include "matching/burst_detector.h"

#include "platform/log.h"

namespace gf {
namespace {

// Being constexpr lets the masks built from it serve as case labels in the switches below.
constexpr int ToIntDC(DC d) {
  return static_cast<int>(d);
}

constexpr int kLeft = ToIntDC(DC::LEFT), kRight = ToIntDC(DC::RIGHT), kDown = ToIntDC(DC::DOWN),
              kUp = ToIntDC(DC::UP), kAll = ToIntDC(DC::ALL);

// Up is y + 1, in step with CheckColorUp; a different sign here would send the arms away from the
// neighbour that was found.
constexpr CellPos vLeft{-1, 0}, vRight{1, 0}, vDown{0, -1}, vUp{0, 1};

// Opposite unit steps cancel out: (-1, 0) + (1, 0) = (0, 0). This tells a straight pair, with the
// centre inside a line, from a corner pair.
bool Opposite(CellPos d1, CellPos d2) {
  return d1 + d2 == CellPos{0, 0};
}

}  // namespace

// The range is tested before the board is read, so callers may probe cells several steps past the
// edge. xMax and yMax are the last valid indexes, not sizes. Unlike the CheckColor tests, this
// goes by the recorded kind alone and asks for no gem object.
bool BurstDetector::Matches(CellPos p, E_ColorType k) const {
  return p.x >= 0 && p.x <= board_.xMax && p.y >= 0 && p.y <= board_.yMax &&
         board_.GetGemKind(p.x, p.y) == k;
}

// labels_ keeps views and not copies, so the text must outlive the detector's use of it; the
// callers here pass string literals.
void BurstDetector::Label(std::string_view label) {
  labels_.push_back(label);
  if (Log::Enabled()) Log::Debug(label);
}

// The edge test short-circuits, so column 0 never asks the board for x - 1. The other three tests
// guard their own edges the same way.
bool BurstDetector::CheckColorLeft(int x, int y, E_ColorType gKind) const {
  return x > 0 && board_.GetGem(x - 1, y) != nullptr && board_.GetGemKind(x - 1, y) == gKind;
}
bool BurstDetector::CheckColorRight(int x, int y, E_ColorType gKind) const {
  return x < board_.xMax && board_.GetGem(x + 1, y) != nullptr &&
         board_.GetGemKind(x + 1, y) == gKind;
}
bool BurstDetector::CheckColorDown(int x, int y, E_ColorType gKind) const {
  return y > 0 && board_.GetGem(x, y - 1) != nullptr && board_.GetGemKind(x, y - 1) == gKind;
}
bool BurstDetector::CheckColorUp(int x, int y, E_ColorType gKind) const {
  return y < board_.yMax && board_.GetGem(x, y + 1) != nullptr &&
         board_.GetGemKind(x, y + 1) == gKind;
}

// The mask limits only the first step away from pos. With right and up allowed, a shape may still
// reach down from the right-hand neighbour, because the map procedures also look sideways along an
// arm.
E_MatchResult BurstDetector::MakeBurstMapDir(CellPos pos, E_ColorType gKind,
                                             std::vector<CellPos>& burstPos, DC checkDirBits) {
  labels_.clear();
  const int checkDir = ToIntDC(checkDirBits);
  const int x = pos.x, y = pos.y;
  int found = 0, n = 0;
  // The comma puts both updates under the one if, which keeps n equal to the number of bits set in
  // found.
  if ((checkDir & kLeft) && CheckColorLeft(x, y, gKind)) found |= kLeft, ++n;
  if ((checkDir & kRight) && CheckColorRight(x, y, gKind)) found |= kRight, ++n;
  if ((checkDir & kDown) && CheckColorDown(x, y, gKind)) found |= kDown, ++n;
  if ((checkDir & kUp) && CheckColorUp(x, y, gKind)) found |= kUp, ++n;
  switch (n) {
    case 1:
      return Check1Direction(x, y, DC(found), gKind, burstPos);
    case 2:
      return Check2Direction(x, y, DC(found), gKind, burstPos);
    case 3:
      return Check3Direction(x, y, DC(found), gKind, burstPos);
    case 4:
      return Check4Direction(x, y, DC(found), gKind, burstPos);
    default:
      // No direct neighbour matches; burstPos is left untouched.
      return E_MatchResult::NONE;
  }
}

E_MatchResult BurstDetector::Check1Direction(int x, int y, DC dirBits, E_ColorType gKind,
                                             std::vector<CellPos>& burstPos) {
  switch (ToIntDC(dirBits)) {
    case kLeft:
      return MakeOneDirMap(x, y, vLeft, gKind, burstPos);
    case kRight:
      return MakeOneDirMap(x, y, vRight, gKind, burstPos);
    case kDown:
      return MakeOneDirMap(x, y, vDown, gKind, burstPos);
    case kUp:
      return MakeOneDirMap(x, y, vUp, gKind, burstPos);
    default:
      return E_MatchResult::NONE;
  }
}

// Which step is dir1 decides the tie-breaks and the order of the lists.
E_MatchResult BurstDetector::Check2Direction(int x, int y, DC dirBits, E_ColorType gKind,
                                             std::vector<CellPos>& burstPos) {
  // In a corner pair dir2 is dir1 turned clockwise: down then left, right then down, left then up,
  // up then right.
  switch (ToIntDC(dirBits)) {
    case kLeft | kRight:
      return MakeTwoDirMap(x, y, vLeft, vRight, gKind, burstPos);
    case kLeft | kDown:
      return MakeTwoDirMap(x, y, vDown, vLeft, gKind, burstPos);
    case kRight | kDown:
      return MakeTwoDirMap(x, y, vRight, vDown, gKind, burstPos);
    case kLeft | kUp:
      return MakeTwoDirMap(x, y, vLeft, vUp, gKind, burstPos);
    case kRight | kUp:
      return MakeTwoDirMap(x, y, vUp, vRight, gKind, burstPos);
    case kDown | kUp:
      return MakeTwoDirMap(x, y, vDown, vUp, gKind, burstPos);
    default:
      return E_MatchResult::NONE;
  }
}

// The three directions are a straight line plus a stem. dir2 is the stem, pointing away from the
// missing direction, and dir1 and dir3 are the two halves of the line: without up they are right,
// down, left. MakeThreeDirMap relies on this layout.
E_MatchResult BurstDetector::Check3Direction(int x, int y, DC dirBits, E_ColorType gKind,
                                             std::vector<CellPos>& burstPos) {
  switch (ToIntDC(dirBits)) {
    case kAll - kUp:
      return MakeThreeDirMap(x, y, vRight, vDown, vLeft, gKind, burstPos);
    case kAll - kDown:
      return MakeThreeDirMap(x, y, vLeft, vUp, vRight, gKind, burstPos);
    case kAll - kRight:
      return MakeThreeDirMap(x, y, vDown, vLeft, vUp, gKind, burstPos);
    case kAll - kLeft:
      return MakeThreeDirMap(x, y, vUp, vRight, vDown, gKind, burstPos);
    default:
      return E_MatchResult::NONE;
  }
}

E_MatchResult BurstDetector::Check4Direction(int x, int y, DC dirBits, E_ColorType gKind,
                                             std::vector<CellPos>& burstPos) {
  if (dirBits != DC::ALL) return E_MatchResult::NONE;
  return MakeFourDirMap(x, y, gKind, burstPos);
}

// Judges the arm that leaves c in direction f. The caller must already know that c + f matches, as
// it is not tested again. Each shape also needs c + f * 2, so an arm of a single gem gives NONE
// and leaves out unwritten.
E_MatchResult BurstDetector::MakeOneDirMap(int x, int y, CellPos f, E_ColorType k,
                                           std::vector<CellPos>& out) {
  const CellPos c{x, y};
  const CellPos L = TurnLeft(f), R = TurnRight(f);
  auto m = [&](CellPos p) { return Matches(p, k); };

  // The hub is the neighbour c + f, with c as one of its four arms. It is listed first because the
  // special gem of a CROSS5 goes to index 0.
  if (m(c + f * 2) && m(c + f + L) && m(c + f + R)) {
    out = {c + f, c, c + f + L, c + f * 2, c + f + R};
    Label("E_MatchResult.CROSS5-1-1");
    return E_MatchResult::CROSS5;
  }
  // With c = (0, 0) and f pointing right this takes (0, 0) to (4, 0), which puts the middle cell
  // (2, 0) at index 2.
  if (m(c + f * 2) && m(c + f * 3) && m(c + f * 4)) {
    out = {c, c + f, c + f * 2, c + f * 3, c + f * 4};
    Label("E_MatchResult.LINE5-1-1");
    return E_MatchResult::LINE5;
  }
  // From here on c, c + f and c + f * 2 are known to match, so the tests below only look for what
  // extends this line of three.
  if (!m(c + f * 2)) return E_MatchResult::NONE;
  // The corner is the far end c + f * 2, at index 2 of the list. The left turn is tried before the
  // right, so left wins when both would fit.
  if (m(c + f * 2 + L) && m(c + f * 2 + L * 2)) {
    out = {c, c + f, c + f * 2, c + f * 2 + L, c + f * 2 + L * 2};
    Label("E_MatchResult.ANGLE5-1-1");
    return E_MatchResult::ANGLE5;
  }
  if (m(c + f * 2 + R) && m(c + f * 2 + R * 2)) {
    out = {c, c + f, c + f * 2, c + f * 2 + R, c + f * 2 + R * 2};
    Label("E_MatchResult.ANGLE5-1-2");
    return E_MatchResult::ANGLE5;
  }
  // The bar crosses the far end of the arm, one gem to each side, and the junction is again at
  // index 2.
  if (m(c + f * 2 + L) && m(c + f * 2 + R)) {
    out = {c, c + f, c + f * 2, c + f * 2 + L, c + f * 2 + R};
    Label("E_MatchResult.TWAY5-1-1");
    return E_MatchResult::TWAY5;
  }
  // Here the stem leaves sideways from c + f, the middle of the line of three. It is listed from
  // its tip inwards so that the junction lands on index 2.
  if (m(c + f + L) && m(c + f + L * 2)) {
    out = {c + f + L * 2, c + f + L, c + f, c + f * 2, c};
    Label("E_MatchResult.TWAY5-1-2");
    return E_MatchResult::TWAY5;
  }
  if (m(c + f + R) && m(c + f + R * 2)) {
    out = {c + f + R * 2, c + f + R, c + f, c, c + f * 2};
    Label("E_MatchResult.TWAY5-1-3");
    return E_MatchResult::TWAY5;
  }
  if (m(c + f * 3)) {
    out = {c, c + f, c + f * 2, c + f * 3};
    Label("E_MatchResult.LINE4-1-1");
    return E_MatchResult::LINE4;
  }
  out = {c, c + f, c + f * 2};
  Label("E_MatchResult.LINE3-1-1");
  return E_MatchResult::LINE3;
}

// Finds five in a row with c strictly inside the line. The cells c + d1 and c + d2 are taken as
// matching, so two more are needed among the next ones out.
bool BurstDetector::CheckBurstLine5(int x, int y, CellPos d1, CellPos d2, E_ColorType k,
                                    std::vector<CellPos>& out) const {
  if (!Opposite(d1, d2)) return false;
  const CellPos c{x, y};
  const bool far1 = Matches(c + d1 * 2, k), far2 = Matches(c + d2 * 2, k);
  // Nothing lies beyond d1, so both extra cells must be on the d2 side. With c = (3, 0), d1 left
  // and d2 right, the list runs from (2, 0) to (6, 0) and its middle is (4, 0).
  if (!far1) {
    if (!far2 || !Matches(c + d2 * 3, k)) return false;
    out = {c + d1, c, c + d2, c + d2 * 2, c + d2 * 3};
    return true;
  }
  // One extra cell on each side centres the five on c. In a longer line this case also wins, and
  // the cells further out are left off the list.
  if (far2) {
    out = {c + d1 * 2, c + d1, c, c + d2, c + d2 * 2};
    return true;
  }
  if (!Matches(c + d1 * 3, k)) return false;
  out = {c + d1 * 3, c + d1 * 2, c + d1, c, c + d2};
  return true;
}

// Covers two layouts: for a corner pair c itself is the corner, and for a straight pair the corner
// is one of the direct neighbours. Either way the corner is written at index 2.
bool BurstDetector::CheckBurstAngle5(int x, int y, CellPos d1, CellPos d2, E_ColorType k,
                                     std::vector<CellPos>& out) const {
  const CellPos c{x, y};
  auto m = [&](CellPos p) { return Matches(p, k); };
  if (!Opposite(d1, d2)) {
    if (!m(c + d1 * 2) || !m(c + d2 * 2)) return false;
    out = {c + d1 * 2, c + d1, c, c + d2, c + d2 * 2};
    return true;
  }
  // The line d2-c-d1 is one arm; the corner sits at one of its ends.
  const CellPos l1 = TurnLeft(d1), r1 = TurnRight(d1), l2 = TurnLeft(d2), r2 = TurnRight(d2);
  // The four tries run d1 left, d1 right, d2 left, d2 right, and the first that fits wins. Each
  // lists the far end of the straight arm first, then c, the corner and the two cells of the
  // turned arm.
  if (m(c + d1 + l1) && m(c + d1 + l1 * 2)) {
    out = {c + d2, c, c + d1, c + d1 + l1, c + d1 + l1 * 2};
    return true;
  }
  if (m(c + d1 + r1) && m(c + d1 + r1 * 2)) {
    out = {c + d2, c, c + d1, c + d1 + r1, c + d1 + r1 * 2};
    return true;
  }
  if (m(c + d2 + l2) && m(c + d2 + l2 * 2)) {
    out = {c + d1, c, c + d2, c + d2 + l2, c + d2 + l2 * 2};
    return true;
  }
  if (m(c + d2 + r2) && m(c + d2 + r2 * 2)) {
    out = {c + d1, c, c + d2, c + d2 + r2, c + d2 + r2 * 2};
    return true;
  }
  return false;
}

// Needs one gem on each side of an end cell. A bar that crosses at c itself is not looked for
// here; MakeThreeDirMap tests that one.
bool BurstDetector::CheckBurstTway5(int x, int y, CellPos d1, CellPos d2, E_ColorType k,
                                    std::vector<CellPos>& out) const {
  if (!Opposite(d1, d2)) return false;
  const CellPos c{x, y};
  auto m = [&](CellPos p) { return Matches(p, k); };
  // The line d2-c-d1 is the stem; the bar crosses one of its ends.
  if (m(c + d1 + TurnLeft(d1)) && m(c + d1 + TurnRight(d1))) {
    out = {c + d2, c, c + d1, c + d1 + TurnLeft(d1), c + d1 + TurnRight(d1)};
    return true;
  }
  if (m(c + d2 + TurnLeft(d2)) && m(c + d2 + TurnRight(d2))) {
    out = {c + d1, c, c + d2, c + d2 + TurnLeft(d2), c + d2 + TurnRight(d2)};
    return true;
  }
  return false;
}

// Both callers try CheckBurstLine5 first, so by now at most one far cell matches and the list
// comes to four cells. Index 1 is then c + d1 when the line extends past d1, and c when it extends
// past d2.
bool BurstDetector::CheckBurstLine4(int x, int y, CellPos d1, CellPos d2, E_ColorType k,
                                    std::vector<CellPos>& out) const {
  if (!Opposite(d1, d2)) return false;
  const CellPos c{x, y};
  const bool far1 = Matches(c + d1 * 2, k), far2 = Matches(c + d2 * 2, k);
  if (!far1 && !far2) return false;
  out.clear();
  if (far1) out.push_back(c + d1 * 2);
  out.insert(out.end(), {c + d1, c, c + d2});
  if (far2) out.push_back(c + d2 * 2);
  return true;
}

// Handles both a straight pair and a corner pair. The arms are judged into A and B, so out
// receives only the winner's cells; the labels of both arms are kept, even of the one that loses.
E_MatchResult BurstDetector::MakeTwoDirMap(int x, int y, CellPos dir1, CellPos dir2, E_ColorType k,
                                           std::vector<CellPos>& out) {
  std::vector<CellPos> A, B;
  const E_MatchResult a = MakeOneDirMap(x, y, dir1, k, A);
  if (a == E_MatchResult::CROSS5) {
    SetBurstGems(out, A);
    Label("E_MatchResult.CROSS5-2-1");
    return a;
  }
  const E_MatchResult b = MakeOneDirMap(x, y, dir2, k, B);
  if (b == E_MatchResult::CROSS5) {
    SetBurstGems(out, B);
    Label("E_MatchResult.CROSS5-2-2");
    return b;
  }
  auto take = [&](E_MatchResult r, const std::vector<CellPos>& src, std::string_view label) {
    SetBurstGems(out, src);
    Label(label);
    return r;
  };
  auto decided = [&](E_MatchResult r, std::string_view label) {
    Label(label);
    return r;
  };

  // A line through the centre is tried before a line along one arm. For a straight pair it covers
  // whatever five-line an arm could find, so the two tests after it decide only for corner pairs.
  if (CheckBurstLine5(x, y, dir1, dir2, k, out))
    return decided(E_MatchResult::LINE5, "E_MatchResult.LINE5-2-1");
  if (a == E_MatchResult::LINE5) return take(a, A, "E_MatchResult.LINE5-2-2");
  if (b == E_MatchResult::LINE5) return take(b, B, "E_MatchResult.LINE5-2-3");

  // A corner pair has no line through c, so only an ANGLE5 with its corner at c can use both arms;
  // otherwise one arm has to stand alone.
  if (!Opposite(dir1, dir2)) {
    if (CheckBurstAngle5(x, y, dir1, dir2, k, out))
      return decided(E_MatchResult::ANGLE5, "E_MatchResult.ANGLE5-2-4");
    // No label here: the better of the two arms, the first on a tie.
    if (b > a) {
      // The comparison goes by the enumerators' values, so reordering E_MatchResult changes which
      // arm wins. If both arms are NONE, the empty A is copied and NONE is returned.
      SetBurstGems(out, B);
      return b;
    }
    SetBurstGems(out, A);
    return a;
  }

  // From here the pair is straight. For each shape the joint test comes first, then dir1's arm,
  // then dir2's.
  if (CheckBurstAngle5(x, y, dir1, dir2, k, out))
    return decided(E_MatchResult::ANGLE5, "E_MatchResult.ANGLE5-2-1");
  if (a == E_MatchResult::ANGLE5) return take(a, A, "E_MatchResult.ANGLE5-2-2");
  if (b == E_MatchResult::ANGLE5) return take(b, B, "E_MatchResult.ANGLE5-2-3");
  if (CheckBurstTway5(x, y, dir1, dir2, k, out))
    return decided(E_MatchResult::TWAY5, "E_MatchResult.TWAY5-2-1");
  if (a == E_MatchResult::TWAY5) return take(a, A, "E_MatchResult.TWAY5-2-2");
  if (b == E_MatchResult::TWAY5) return take(b, B, "E_MatchResult.TWAY5-2-3");
  if (CheckBurstLine4(x, y, dir1, dir2, k, out))
    return decided(E_MatchResult::LINE4, "E_MatchResult.LINE4-2-1");
  if (a == E_MatchResult::LINE4) return take(a, A, "E_MatchResult.LINE4-2-2");
  if (b == E_MatchResult::LINE4) return take(b, B, "E_MatchResult.LINE4-2-3");

  const CellPos c{x, y};
  // A straight pair can't end in NONE: the two neighbours and c already make three in a row.
  out = {c + dir1, c, c + dir2};
  return decided(E_MatchResult::LINE3, "E_MatchResult.LINE3-2-1");
}

// dir1 and dir3 must be opposite and dir2 the stem between them. The stem's arm is judged first,
// so it wins when several arms find a CROSS5; note that a belongs to dir2 and b to dir1.
E_MatchResult BurstDetector::MakeThreeDirMap(int x, int y, CellPos dir1, CellPos dir2, CellPos dir3,
                                             E_ColorType k, std::vector<CellPos>& out) {
  std::vector<CellPos> A, B, C;
  const E_MatchResult a = MakeOneDirMap(x, y, dir2, k, A);
  if (a == E_MatchResult::CROSS5) {
    SetBurstGems(out, A);
    Label("E_MatchResult.CROSS5-3-1");
    return a;
  }
  const E_MatchResult b = MakeOneDirMap(x, y, dir1, k, B);
  if (b == E_MatchResult::CROSS5) {
    SetBurstGems(out, B);
    Label("E_MatchResult.CROSS5-3-2");
    return b;
  }
  const E_MatchResult e = MakeOneDirMap(x, y, dir3, k, C);
  if (e == E_MatchResult::CROSS5) {
    SetBurstGems(out, C);
    Label("E_MatchResult.CROSS5-3-3");
    return e;
  }
  auto take = [&](E_MatchResult r, const std::vector<CellPos>& src, std::string_view label) {
    SetBurstGems(out, src);
    Label(label);
    return r;
  };
  auto decided = [&](E_MatchResult r, std::string_view label) {
    Label(label);
    return r;
  };
  const CellPos c{x, y};

  // The line through c comes before the stem's own line, so a five-line on dir1 and dir3 wins even
  // if the stem is as long.
  if (CheckBurstLine5(x, y, dir1, dir3, k, out))
    return decided(E_MatchResult::LINE5, "E_MatchResult.LINE5-3-1");
  if (a == E_MatchResult::LINE5) return take(a, A, "E_MatchResult.LINE5-3-2");
  if (b == E_MatchResult::LINE5) return take(b, B, "E_MatchResult.LINE5-3-3");
  if (e == E_MatchResult::LINE5) return take(e, C, "E_MatchResult.LINE5-3-4");
  if (CheckBurstAngle5(x, y, dir1, dir3, k, out))
    return decided(E_MatchResult::ANGLE5, "E_MatchResult.ANGLE5-3-1");
  // These two put the corner at c and need two cells along the stem and two along one half of the
  // line. dir1's half is preferred over dir3's.
  if (CheckBurstAngle5(x, y, dir1, dir2, k, out))
    return decided(E_MatchResult::ANGLE5, "E_MatchResult.ANGLE5-3-2");
  if (CheckBurstAngle5(x, y, dir2, dir3, k, out))
    return decided(E_MatchResult::ANGLE5, "E_MatchResult.ANGLE5-3-3");
  if (a == E_MatchResult::ANGLE5) return take(a, A, "E_MatchResult.ANGLE5-3-4");
  if (b == E_MatchResult::ANGLE5) return take(b, B, "E_MatchResult.ANGLE5-3-5");
  if (e == E_MatchResult::ANGLE5) return take(e, C, "E_MatchResult.ANGLE5-3-6");
  // The bar is dir1-c-dir3 and the stem is dir2, with the junction c at index 2. Once this test
  // fails, a is NONE, as a single arm needs that same cell; that is why only b and e are consulted
  // below.
  if (Matches(c + dir2 * 2, k)) {
    out = {c + dir2 * 2, c + dir2, c, c + dir3, c + dir1};
    return decided(E_MatchResult::TWAY5, "E_MatchResult.TWAY5-3-1");
  }
  if (CheckBurstTway5(x, y, dir1, dir3, k, out))
    return decided(E_MatchResult::TWAY5, "E_MatchResult.TWAY5-3-2");
  if (b == E_MatchResult::TWAY5) return take(b, B, "E_MatchResult.TWAY5-3-3");
  if (e == E_MatchResult::TWAY5) return take(e, C, "E_MatchResult.TWAY5-3-4");
  if (CheckBurstLine4(x, y, dir1, dir3, k, out))
    return decided(E_MatchResult::LINE4, "E_MatchResult.LINE4-3-1");
  if (b == E_MatchResult::LINE4) return take(b, B, "E_MatchResult.LINE4-3-3");
  if (e == E_MatchResult::LINE4) return take(e, C, "E_MatchResult.LINE4-3-4");

  // The lone gem at c + dir2 stays out of the burst. With c = (2, 2), matches at (1, 2) and (3, 2)
  // and a stem of just (2, 3), only the row of three is listed.
  out = {c + dir1, c, c + dir3};
  return decided(E_MatchResult::LINE3, "E_MatchResult.LINE3-3-1");
}

// The kind is not needed, since the four neighbours have already been matched. c goes first
// because it is the hub.
E_MatchResult BurstDetector::MakeFourDirMap(int x, int y, E_ColorType, std::vector<CellPos>& out) {
  const CellPos c{x, y};
  out = {c, c + vLeft, c + vUp, c + vRight, c + vDown};
  Label("E_MatchResult.CROSS5-4-1");
  return E_MatchResult::CROSS5;
}

// Replaces whatever dst held, so cells from an earlier attempt can't linger.
void BurstDetector::SetBurstGems(std::vector<CellPos>& dst, const std::vector<CellPos>& src) {
  dst.assign(src.begin(), src.end());
}

// Only the signs matter, so world distances work as well as board steps. x is looked at first,
// which makes a slanted vector count as horizontal: (1, 0) removes right, and a zero vector
// removes nothing.
DC BurstDetector::GetDirException(Vec2 vct) {
  if (vct.x < 0) return DC(kAll - kLeft);
  if (vct.x > 0) return DC(kAll - kRight);
  if (vct.y < 0) return DC(kAll - kDown);
  if (vct.y > 0) return DC(kAll - kUp);
  return DC::ALL;
}

}  // namespace gf
