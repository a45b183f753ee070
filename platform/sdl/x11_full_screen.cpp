#include "platform/sdl/x11_full_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace gf::sdl {
namespace {

// libX11 is SDL's, opened by it (with dlopen too) when it chose X.
struct Xlib {
  decltype(&::XOpenDisplay) open = nullptr;
  decltype(&::XCloseDisplay) close = nullptr;
  decltype(&::XInternAtom) atom = nullptr;
  decltype(&::XGetWindowAttributes) attributes = nullptr;
  decltype(&::XGetWindowProperty) property = nullptr;
  decltype(&::XFree) free = nullptr;

  bool Load() {
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return false;
    open = reinterpret_cast<decltype(open)>(dlsym(lib, "XOpenDisplay"));
    close = reinterpret_cast<decltype(close)>(dlsym(lib, "XCloseDisplay"));
    atom = reinterpret_cast<decltype(atom)>(dlsym(lib, "XInternAtom"));
    attributes = reinterpret_cast<decltype(attributes)>(dlsym(lib, "XGetWindowAttributes"));
    property = reinterpret_cast<decltype(property)>(dlsym(lib, "XGetWindowProperty"));
    free = reinterpret_cast<decltype(free)>(dlsym(lib, "XFree"));
    // The library stays open: SDL holds it as well.
    return open && close && atom && attributes && property && free;
  }
};

}  // namespace

bool X11GrantsFullScreen() {
  Xlib x;
  if (!x.Load()) return true;
  Display* d = x.open(nullptr);
  if (!d) return true;
  const Window root = DefaultRootWindow(d);
  bool grants = false;
  XWindowAttributes a{};
  // Only a window manager redirects the root's children's map and configure
  // requests; and it must say it knows full screen.
  if (x.attributes(d, root, &a) && (a.all_event_masks & SubstructureRedirectMask)) {
    const Atom supported = x.atom(d, "_NET_SUPPORTED", True);
    const Atom fullscreen = x.atom(d, "_NET_WM_STATE_FULLSCREEN", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (supported != None && fullscreen != None &&
        x.property(d, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after,
                   &data) == Success &&
        data && format == 32) {
      const Atom* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count && !grants; ++i) grants = atoms[i] == fullscreen;
    }
    if (data) x.free(data);
  }
  x.close(d);
  return grants;
}

}  // namespace gf::sdl
