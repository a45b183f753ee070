/*
 * Plays a game controller through SDL's virtual joystick. Plug attaches the device and opens it;
 * Set and Stick write to the open handle and return false without one, and SDL passes the new
 * state on at its next joystick update. Unplug closes the handle, after which Plug may be called
 * again.
 */
#include "platform/sdl/virtual_pad.h"

#include "platform/sdl/sdl_api.h"

#include <algorithm>
#include <cmath>

namespace gf::sdl {
namespace {

SDL_GameControllerButton SdlButton(PadButton b) {
  switch (b) {
    case PadButton::A:
      return SDL_CONTROLLER_BUTTON_A;
    case PadButton::B:
      return SDL_CONTROLLER_BUTTON_B;
    case PadButton::Start:
      return SDL_CONTROLLER_BUTTON_START;
    case PadButton::Up:
      return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::Down:
      return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadButton::Left:
      return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::Right:
      break;
  }
  return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

// Clamped before scaling, since a larger value would not fit a Sint16: 2 gives 32767, 0.5 gives
// 16384 and -1 gives -32767.
Sint16 Axis(float v) {
  return static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

bool VirtualPad::Plug(std::string* error) {
  Unplug();
  // A window without the keyboard focus (always so on the dummy video
  // driver) would not hear the pad otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Sized by SDL's controller enums, so that their values serve as axis and button numbers; no
  // hats, as the d-pad is four of the buttons.
  index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                     SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  if (joystick_) id_ = SDL_JoystickInstanceID(joystick_);
  if (!joystick_) {
    // Read before Unplug, whose own SDL calls could replace the message.
    if (error) *error = SDL_GetError();
    Unplug();
    return false;
  }
  return true;
}

void VirtualPad::Unplug() {
  if (joystick_) SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  if (index_ >= 0) {
    // The device index may have moved as other pads came and went.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
  }
  index_ = -1;
  id_ = -1;
}

bool VirtualPad::Set(PadButton button, bool down) {
  return joystick_ &&
         SDL_JoystickSetVirtualButton(joystick_, SdlButton(button), down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool VirtualPad::Stick(float x, float y) {
  return joystick_ && SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, Axis(x)) == 0 &&
         SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, Axis(y)) == 0;
}

}  // namespace gf::sdl
