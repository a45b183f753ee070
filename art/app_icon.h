#pragma once

#include "art/image.h"

namespace gf::art {

// The program's icon, `size` pixels square: the title's emblem on a rounded
// night-blue tile. For the window and the desktop's icon theme.
Image AppIcon(int size);

}  // namespace gf::art
