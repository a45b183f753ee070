/*
 * Builds the director object from its components and wires the level catalogue to the game
 * manager.
 */
#include "play/game_director.h"

#include "effects/effect_pools.h"
#include "levels/level_manager.h"
#include "platform/object.h"
#include "play/game_manager.h"
#include "play/hint_action.h"
#include "play/puzzle_input.h"

namespace gf {

void AttachGameDirector(Object* director) {
  if (!director) return;
  auto* levels = director->AddComponent<LevelManager>();
  director->AddComponent<EffectPools>();
  auto* gm = director->AddComponent<GameManager>();
  // One DirectorHosts member of GameManager serves both roles, so this must follow the creation of
  // gm.
  levels->SetHosts(&gm->hosts, &gm->hosts);
  director->AddComponent<PuzzleInput>();
  director->AddComponent<HintAction>();
}

}  // namespace gf
