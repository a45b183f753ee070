#pragma once

#include "platform/math.h"

namespace gf {

class Runtime;

// Builds the settings panel of a screen, hidden: a shade over the whole view
// that keeps what is behind from answering, the panel at `at` (its centre;
// z its depth) with one row per setting and a DONE button, and the line
// that says when no sound can be heard. `scale` sizes it for the screen's
// camera (1 on the title). Shown by SettingsAction::Of(rt)->Open().
void BuildSettingsPanel(Runtime& rt, Vec3 at, float scale);

}  // namespace gf
