#pragma once

#include <string_view>

namespace gf {

class AudioSource;
class Runtime;

// "TitleScene": the flickering sky with its stars, the game's emblem, the
// play, endless and how-to-play buttons, the row of round buttons (sound,
// credits, the maker's page, social), the credits panel, the store notice
// when there is one, and the title director with its input reader.
void BuildTitleScene(Runtime& rt);
// Registers "TitleScene" with the runtime.
void RegisterTitleScene(Runtime& rt);

// The sound source `name` playing the clip of the same name, kept across
// screen loads: found when an earlier screen made it, else made now. The
// title's touch sound and tracks, and the map's touch sound, are these.
AudioSource* KeptAudioSource(Runtime& rt, std::string_view name);

}  // namespace gf
