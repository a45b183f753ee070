/*
 * Wraps the generated pictures, fonts and sounds as callbacks that look each one up on request,
 * and bundles them with the icon into the window options.
 */
#include "app/art_media.h"

#include "art/app_icon.h"
#include "art/font.h"
#include "art/picture.h"
#include "art/sound.h"

namespace gf {

MediaSources ArtMedia() {
  MediaSources media;
  media.pictures = [](std::string_view name) { return art::Picture(name); };
  media.fonts = [](bool bold) { return art::FontPath(bold); };
  media.clips = [](std::string_view name) -> std::optional<ClipSamples> {
    const art::Sound* s = art::SoundClip(name);
    // A name without a clip gives nullopt, so callers must check before reading samples.
    if (!s) return std::nullopt;
    return ClipSamples{s->sampleRate, s->channels, s->samples.data(), s->samples.size(), true};
  };
  return media;
}

sdl::WindowOptions GameWindowOptions() {
  sdl::WindowOptions options;
  options.media = ArtMedia();
  options.icon = art::AppIcon(64);
  return options;
}

}  // namespace gf
