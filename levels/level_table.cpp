/*
 * Copies a table row, with its nested goal, weights, hazard and covers, into a flat LevelInfo;
 * colours and preset are not copied, so whoever needs them must read them from the row.
 */
#include "levels/level_table.h"

namespace gf {

LevelInfo MakeLevelInfo(const LevelRow& row) {
  LevelInfo info(row.number, "");
  info.maxMove = row.maxMove;
  info.clearType = row.goal.clearType;
  info.vitalPoint = row.goal.vitalPoint;
  info.chanceEsnc = row.chanceEsnc;
  info.chanceSplash = row.weights.splash;
  info.chanceOneMore = row.weights.oneMore;
  info.chanceAllSame = row.weights.allSame;
  info.chancePearl = row.chancePearl;
  info.chanceHazard = row.hazard.chance;
  info.hazardType = row.hazard.type;
  info.chanceShock = row.chanceShock;
  info.countBlind = row.covers.count;
  info.moveBlind = row.covers.moving;
  info.smokeArea = row.smokeArea;
  return info;
}

}  // namespace gf
