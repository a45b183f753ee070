#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>

namespace gf {

// `gemfall levels`: the level table for people, one aligned row per level.
void PrintLevelTable(std::ostream& out);
// `gemfall levels --json`: one object per level with the values its loader
// sets (number, maxMove, clearType, vitalPoint, colours, chanceEsnc,
// chanceSplash, chanceOneMore, chanceAllSame, chancePearl, chanceHazard,
// hazardType, chanceShock, countBlind, moveBlind, smokeArea, preset).
nlohmann::json LevelTableJson();

}  // namespace gf
