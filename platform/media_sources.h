#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/image.h"

namespace gf {

// Where a backend that shows or plays finds what the game names. The runtime
// only passes names along; the app fills these from the game's generated art
// (app/art_media.h), tests from a fixed set of their own.

// The picture called `name`, or null. It must outlive whoever asked (art
// keeps every picture it made).
using PictureSource = std::function<const Image*(std::string_view name)>;

// The font file for regular or bold text.
using FontSource = std::function<std::string(bool bold)>;

// Samples of one clip, interleaved 16-bit, borrowed from whoever made them.
struct ClipSamples {
  int sampleRate = 0;
  int channels = 1;
  const int16_t* samples = nullptr;
  size_t count = 0;  // values, all channels together
  // The samples stay where they are for as long as the audio lives (art
  // keeps every sound it made): a clip already in the mixer's format then
  // plays from them instead of from a copy.
  bool lasting = false;
};
using ClipSource = std::function<std::optional<ClipSamples>(std::string_view name)>;

struct MediaSources {
  PictureSource pictures;
  FontSource fonts;
  ClipSource clips;
};

}  // namespace gf
