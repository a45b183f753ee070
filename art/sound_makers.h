#pragma once

#include <vector>

#include "art/sound.h"

// The sound generators behind the name table (sounds.cpp). Effects return raw
// mono samples; the table normalises and fades them.
namespace gf::art::make {

// sound_effects.cpp
std::vector<float> Touch();
std::vector<float> Play();
std::vector<float> Crank();
std::vector<float> ExtraPoint();
std::vector<float> Blast();
std::vector<float> Buzz();
std::vector<float> Locked();
std::vector<float> Fizzle();
std::vector<float> Shock();
std::vector<float> Fail();
std::vector<float> Success();
std::vector<float> Fireworks();
std::vector<float> Rebirth();

// music.cpp: a finished stereo track of exactly `seconds`.
Sound Music(int track, double seconds);

}  // namespace gf::art::make
