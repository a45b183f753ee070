#pragma once

namespace gf {

class Object;

// Puts the game screen's director components on its "GameDirector" object:
// the level catalogue, the effect pools, the director itself and the touch
// reader, in that order, and hands the catalogue the director's hosts. Call
// it once the rest of the screen exists, since the director looks the
// screen's objects up as it is added.
void AttachGameDirector(Object* director);

}  // namespace gf
