#pragma once

#include <string>

namespace gf {

// The parameters of one level. The level table fills it; infinite play
// changes some of it between stages.
struct LevelInfo {
  LevelInfo() = default;
  LevelInfo(int number_, std::string name_) : number(number_), name(std::move(name_)) {}

  int number = 0;  // -1 for the tutorial
  std::string name;
  int clearType = 0;  // 0: reach vitalPoint points; 1: burst vitalPoint pearls
  int vitalPoint = 1000;
  int maxMove = 20;
  float maxTime = 0;
  bool ableSplash = true;
  bool ableOneMore = true;
  bool ableAllSame = true;
  // Weights of the essences new falling gems may carry.
  int chanceSplash = 0;
  int chanceOneMore = 0;
  int chanceAllSame = 0;
  // One-in-N chances; 0 means never.
  int chanceHazard = 0;
  int chancePearl = 0;
  int chanceShock = 0;
  int countBlind = 0;
  bool moveBlind = false;
  bool smokeArea = false;
  // 1 frozen, 2 bound, anything else either at even odds.
  int hazardType = 0;
  int chanceEsnc = 0;
  float dratePhy = 1;
  float drateSplash = 1;
  float drateOneMore = 1;
  float drateAllSame = 1;
  float drateEarth = 1;
  float drateDark = -1;
};

}  // namespace gf
