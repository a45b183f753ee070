/*
 * Wraps the art library's picture, font and sound lookups as the callables that the SDL painter
 * and audio take.
 */
#include "art/font.h"
#include "art/picture.h"
#include "art/sound.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/sdl_audio.h"

namespace gf::sdl {

PictureSource ArtPictures() {
  return [](std::string_view name) { return art::Picture(name); };
}

FontSource ArtFonts() {
  return [](bool bold) { return art::FontPath(bold); };
}

ClipSource ArtClips() {
  return [](std::string_view name) -> std::optional<ClipSamples> {
    const art::Sound* s = art::SoundClip(name);
    // A null lookup becomes an empty optional, before s is read.
    if (!s) return std::nullopt;
    return ClipSamples{s->sampleRate, s->channels, s->samples.data(), s->samples.size(), true};
  };
}

}  // namespace gf::sdl
