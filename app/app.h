#pragma once

#include <iosfwd>

#include "app/cli.h"

namespace gf {

class Runtime;

// The screen the game opens on when --scene does not name one.
const char* StartScreen();
// Every screen the game can load, by name.
void RegisterScreens(Runtime& rt);

// Runs what the options ask for and returns the exit status.
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gf
