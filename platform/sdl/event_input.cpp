#include "platform/sdl/event_input.h"

#include "platform/sdl/sdl_api.h"

#include <algorithm>
#include <optional>

namespace gf::sdl {

void EventInput::BeginFrame(Input& in) {
  in.BeginFrame();
  pad_.BeginFrame(in);
  for (int id : endNextFrame_)
    if (Touch* t = FindTouch(in, id)) t->phase = TouchPhase::Ended;
  endNextFrame_.clear();
  if (!pointerLater_.empty()) {
    ApplyPointer(in, pointerLater_.front().down, pointerLater_.front().at);
    pointerLater_.pop_front();
  }
}

Vec2 EventInput::FingerPoint(float x, float y) const {
  return {x * static_cast<float>(width_), (1 - y) * static_cast<float>(height_)};
}

Touch* EventInput::FindTouch(Input& in, int id) {
  for (auto& t : in.touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

// Fingers get the smallest free number, like a phone's finger ids.
int EventInput::FingerFor(int64_t sdlId, bool create) {
  for (auto& f : fingers_)
    if (f.sdlId == sdlId) return f.id;
  if (!create) return -1;
  int id = 0;
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
    ++id;
  fingers_.push_back({sdlId, id});
  return id;
}

void EventInput::ApplyPointer(Input& in, bool down, Vec2 p) {
  in.mousePosition = p;
  if (down) {
    in.mouseDown = true;
    in.mouseHeld = true;
  } else {
    if (in.mouseHeld) in.mouseUp = true;
    in.mouseHeld = false;
  }
}

// A change in a frame that has had one already, or behind one still
// waiting, waits for a frame of its own.
void EventInput::PointerDown(Input& in, Vec2 p) {
  if (in.mouseDown || in.mouseUp || !pointerLater_.empty())
    pointerLater_.push_back({true, p});
  else
    ApplyPointer(in, true, p);
}

void EventInput::PointerUp(Input& in, Vec2 p) {
  if (in.mouseDown || in.mouseUp || !pointerLater_.empty())
    pointerLater_.push_back({false, p});
  else
    ApplyPointer(in, false, p);
}

namespace {

// The pad buttons the game reads, in SDL's standard layout.
std::optional<PadButton> PadButtonOf(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::Right;
    default:
      return std::nullopt;
  }
}

}  // namespace

EventInput::Action EventInput::Apply(const SDL_Event& e, Input& in) {
  const float h = static_cast<float>(height_);
  switch (e.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      in.mousePosition = {static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const Vec2 p{static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)};
      if (e.type == SDL_MOUSEBUTTONDOWN)
        PointerDown(in, p);
      else
        PointerUp(in, p);
      break;
    }
    case SDL_MOUSEWHEEL: {
      // Notches this frame, positive scrolling up, whichever way the
      // system flips the wheel.
      const float notches = static_cast<float>(e.wheel.y);
      in.wheelDelta += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
      break;
    }
    case SDL_FINGERDOWN: {
      const int id = FingerFor(e.tfinger.fingerId, true);
      const Vec2 p = FingerPoint(e.tfinger.x, e.tfinger.y);
      if (Touch* t = FindTouch(in, id)) {
        // A finger back down in the frame it lifted: a fresh touch.
        t->phase = TouchPhase::Began;
        t->position = p;
        std::erase(endNextFrame_, id);
      } else {
        in.touches.push_back({id, TouchPhase::Began, p});
      }
      if (mouseFinger_ < 0 && fingers_.size() == 1) {
        mouseFinger_ = id;
        PointerDown(in, p);
      }
      break;
    }
    case SDL_FINGERMOTION: {
      const int id = FingerFor(e.tfinger.fingerId, false);
      Touch* t = id < 0 ? nullptr : FindTouch(in, id);
      if (!t) break;
      t->position = FingerPoint(e.tfinger.x, e.tfinger.y);
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      if (id == mouseFinger_) in.mousePosition = t->position;
      break;
    }
    case SDL_FINGERUP: {
      const int id = FingerFor(e.tfinger.fingerId, false);
      if (id < 0) break;
      std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
      const Vec2 p = FingerPoint(e.tfinger.x, e.tfinger.y);
      if (Touch* t = FindTouch(in, id)) {
        t->position = p;
        if (t->phase == TouchPhase::Began)
          endNextFrame_.push_back(id);
        else
          t->phase = TouchPhase::Ended;
      }
      if (id == mouseFinger_) {
        mouseFinger_ = -1;
        PointerUp(in, p);
      }
      break;
    }
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          in.backKey = true;
          break;
        case SDLK_F10:
        case SDLK_MENU:
        case SDLK_APPLICATION:
          in.menuKey = true;
          break;
        case SDLK_F11:
          return Action::ToggleFullscreen;
        case SDLK_UP:
          in.keyUp = true;
          break;
        case SDLK_DOWN:
          in.keyDown = true;
          break;
        case SDLK_LEFT:
          in.keyLeft = true;
          break;
        case SDLK_RIGHT:
          in.keyRight = true;
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          in.keyEnter = true;
          break;
        case SDLK_SPACE:
          in.keySpace = true;
          break;
        case SDLK_TAB:
          in.keyTab = true;
          break;
        case SDLK_PAGEUP:
          in.keyPageUp = true;
          break;
        case SDLK_PAGEDOWN:
          in.keyPageDown = true;
          break;
        case SDLK_HOME:
          in.keyHome = true;
          break;
        case SDLK_END:
          in.keyEnd = true;
          break;
        default:
          break;
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      pads_.Add(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      pads_.Remove(e.cdevice.which);
      // A pad pulled out with a direction held must not go on repeating it.
      pad_.ReleaseAll();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const auto b = PadButtonOf(e.cbutton.button))
        pad_.Button(*b, e.type == SDL_CONTROLLERBUTTONDOWN, in);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = static_cast<float>(e.caxis.value) / 32767.0f;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad_.StickX(v, in);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad_.StickY(v, in);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          return Action::Minimised;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          return Action::Restored;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return Action::Redraw;
        case SDL_WINDOWEVENT_CLOSE:
          return Action::Quit;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          return Action::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return Action::FocusGained;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      return Action::Minimised;
    case SDL_APP_DIDENTERFOREGROUND:
      return Action::Restored;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      return Action::RenderReset;
    default:
      break;
  }
  return Action::None;
}

}  // namespace gf::sdl
