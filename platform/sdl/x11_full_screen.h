#pragma once

namespace gf::sdl {

// Whether the X server's window manager will grant a window full screen
// (one is running and offers _NET_WM_STATE_FULLSCREEN). Without one, as on
// a bare X server in a kiosk, SDL's desktop full screen changes nothing on
// the screen but SDL's idea of the window's size. True where it cannot be
// told (no libX11, no display): SDL is then trusted.
bool X11GrantsFullScreen();

}  // namespace gf::sdl
