#pragma once

#include "platform/media_sources.h"
#include "platform/sdl/sdl_window.h"

namespace gf {

// The game's generated pictures, fonts and sounds, handed to a backend that
// shows or plays them: the runtime knows them only by name.
MediaSources ArtMedia();

// The window every command opens: the portrait screen, showing the game's art.
sdl::WindowOptions GameWindowOptions();

}  // namespace gf
