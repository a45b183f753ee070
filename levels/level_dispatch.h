#pragma once

#include <string>

namespace gf {

class Object;

// Numbers below BoardConst::minLevel play level 1, numbers past the last
// level play the last one. 0 and -2 .. -5 pass unchanged and find no loader.
int ClampLevelNo(int lvlNo);
// "LoadLevel37" for 37, "LoadTutor1" for -1.
std::string LevelLoaderMessage(int lvlNo);
// Clamps lvlNo, sends its loader message to the director's object and
// returns the clamped number (the director keeps it as its lvlNo).
int SendLevelLoader(Object* director, int lvlNo);

}  // namespace gf
