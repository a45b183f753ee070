#pragma once

namespace gf {

class Runtime;

// "MapScene": the level column with its 150 buttons, the last-played
// marker and its sweeping spot, the exit and hidden end buttons, the camera
// holder and the map director with its input reader.
void BuildMapScene(Runtime& rt);
// Registers "MapScene" with the runtime.
void RegisterMapScene(Runtime& rt);

}  // namespace gf
