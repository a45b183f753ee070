#pragma once

#include "lab/board_file.h"
#include "play/rules_model.h"

namespace gf {

// The board lab's session: the rules without the screen (RulesModel), with
// a board read from a file laid out on it. Tests draw boards into it.
class LabSession : public RulesModel {
 public:
  explicit LabSession(bool infiniteMode = false) : RulesModel(infiniteMode) {}

  // Empties the board (every gem back to its pool) and lays out the file's
  // cells: cell kinds, gems of the given kinds, essences and hazards. The
  // column markers are reset as at the end of level preparation.
  void Load(const BoardLayout& layout);
  // The board as it is now, in the file's terms.
  BoardLayout Snapshot() const;
  BoardToken TokenAt(int x, int y) const;
};

}  // namespace gf
