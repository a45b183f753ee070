#pragma once

#include "platform/image.h"

namespace gf::art {

// Art makes its pictures in the runtime's own picture type, so a backend can
// show them without knowing art exists.
using gf::AlphaOf;
using gf::BlueOf;
using gf::GreenOf;
using gf::Image;
using gf::PackRgba;
using gf::RedOf;

// A copy in shades of grey (Rec. 601 luma), alpha kept: how the board reads
// without colour vision.
Image Greyscale(const Image& image);

}  // namespace gf::art
