#pragma once

namespace gf {

class Runtime;

// The level standing still behind the pause menu and the help pages: every
// object of the game screen is held (Object::HoldTree) — gems, effects,
// labels, banners, the combo gauge, the HUD, and on the director the rules'
// routines and the hint — except the two panels and the touch reader that
// lets them answer. Released, the level goes on exactly where it stood.
// Holding twice or releasing twice does nothing more.
void HoldLevel(Runtime& rt, bool held);

}  // namespace gf
