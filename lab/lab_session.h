#pragma once

#include "matching/rules_model.h"

namespace gf {

// The board lab's session: the rules without the screen (RulesModel) with
// the game's own gem actors, on which a board read from a file is laid out.
class LabSession : public RulesModel {
 public:
  explicit LabSession(bool infiniteMode = false);
};

}  // namespace gf
