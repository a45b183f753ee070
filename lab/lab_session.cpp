/*
 * Builds the rules model with AddGemAction as its source of gem actors.
 */
#include "lab/lab_session.h"

#include "play/gem_action.h"

namespace gf {

LabSession::LabSession(bool infiniteMode)
    : RulesModel(infiniteMode, AddGemAction) {}

}  // namespace gf
