#include "low/low.h"
// Wrong: SDL outside platform/sdl.
#include <SDL.h>
