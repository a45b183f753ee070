/*
 * Gives gem and essence kinds readable names, and falls back to the plain number for a value
 * without one.
 */
#include "board/board_types.h"

namespace gf {

std::string ColorTypeName(E_ColorType kind) {
  static constexpr const char* kColours[] = {"NONE",  "RED",   "ORG",   "YEL",   "GRN",   "BLU",
                                             "VIO",   "ORB07", "ORB08", "ORB09", "ORB10", "ORB11",
                                             "ORB12", "ORB13", "ORB14", "ORB15", "ORB16", "ORB17",
                                             "ORB18", "ORB19", "ORB20"};
  const int k = ToInt(kind);
  // The kind's number is the index, so 7 gives "ORB07", and the table must keep the order of the
  // enumeration. The range check keeps negative values and SPECIAL upward out of the table.
  if (k >= 0 && k <= 20) return kColours[k];
  switch (kind) {
    case E_ColorType::SPECIAL:
      return "SPECIAL";
    case E_ColorType::PEARL:
      return "PEARL";
    case E_ColorType::EXTRA:
      return "EXTRA";
    case E_ColorType::STONE:
      return "STONE";
    case E_ColorType::ATTR:
      return "ATTR";
    case E_ColorType::FROZEN:
      return "FROZEN";
    default:
      return std::to_string(k);
  }
}

std::string EsncName(EN_ESNC kind) {
  switch (kind) {
    case EN_ESNC::NONE:
      return "NONE";
    case EN_ESNC::LINE_COL:
      return "LINE_COL";
    case EN_ESNC::LINE_ROW:
      return "LINE_ROW";
    case EN_ESNC::SPLASH_SQR:
      return "SPLASH_SQR";
    case EN_ESNC::ONE_MORE:
      return "ONE_MORE";
    case EN_ESNC::ALL_SAME:
      return "ALL_SAME";
    case EN_ESNC::EXTRA:
      return "EXTRA";
  }
  // Reached by values that are no single enumerator, such as combined bits: SPLASH_SQR with
  // ONE_MORE gives "12".
  return std::to_string(static_cast<int>(kind));
}

}  // namespace gf
