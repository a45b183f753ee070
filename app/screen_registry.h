#pragma once

namespace gf {

class Runtime;

// The screen the game opens on when --scene does not name one.
const char* StartScreen();
// Every screen the game can load, by name.
void RegisterScreens(Runtime& rt);

}  // namespace gf
