/*
 * Clamps a level number, turns it into a loader message and sends that to the director, returning
 * the number actually used so that the caller records the level it asked for by name.
 */
#include "levels/level_dispatch.h"

#include "board/board_types.h"
#include "levels/level_table.h"
#include "platform/object.h"

namespace gf {

int ClampLevelNo(int lvlNo) {
  if (lvlNo < BoardConst::minLevel) return 1;
  if (lvlNo > kLevelCount) return kLevelCount;
  return lvlNo;
}

std::string LevelLoaderMessage(int lvlNo) {
  return lvlNo < 0 ? "LoadTutor" + std::to_string(-lvlNo) : "LoadLevel" + std::to_string(lvlNo);
}

int SendLevelLoader(Object* director, int lvlNo) {
  const int n = ClampLevelNo(lvlNo);
  SendMessage(director, LevelLoaderMessage(n));
  return n;
}

}  // namespace gf
