/*
 * Sorts SDL events into the frame's input state and spreads changes that come too fast over
 * several frames. The caller runs BeginFrame once, then Apply for each event; Apply writes to
 * Input at once or, when this frame has shown too much already, leaves the change waiting for a
 * later BeginFrame, which takes one step at a time. The mouse and the finger that drives it share
 * one pointer queue, while a touch has a waiting entry of its own. What concerns the window rather
 * than the input goes back as an Action.
 */
#include "platform/sdl/event_input.h"

#include "platform/sdl/sdl_api.h"

#include <algorithm>
#include <optional>

namespace gf::sdl {

// Clearing comes first, since the steps replayed below set this frame's own edges and movedHeld_,
// which Pointer then reads to decide whether new events must wait.
void EventInput::BeginFrame(Input& in) {
  in.BeginFrame();
  pad_.BeginFrame(in);
  movedHeld_ = false;
  for (size_t i = 0; i < fingersLater_.size();) {
    FingerLater& later = fingersLater_[i];
    Touch* t = FindTouch(in, later.id);
    // One step per finger and frame, movement before lift: down, motion and up in a single frame
    // show Began, then Moved at moveTo, then Ended at endAt, over three frames.
    if (t && later.move) {
      t->phase = TouchPhase::Moved;
      t->position = later.moveTo;
      later.move = false;
    } else if (t && later.end) {
      t->phase = TouchPhase::Ended;
      t->position = later.endAt;
      later.end = false;
    }
    if (!later.move && !later.end)
      fingersLater_.erase(fingersLater_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  if (!pointerLater_.empty()) {
    // Copied, as pop_front ends the life of the front element. Only one change is taken, so a
    // queue of three needs three frames.
    const PointerChange next = pointerLater_.front();
    pointerLater_.pop_front();
    ApplyPointer(in, next.change, next.at);
  }
}

// SDL's y runs down from the top, hence 1 - y: in a 1280 by 720 view, (0.5, 0.25) becomes (640,
// 540).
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

EventInput::FingerLater* EventInput::LaterFor(int id, bool create) {
  for (auto& later : fingersLater_)
    if (later.id == id) return &later;
  if (!create) return nullptr;
  fingersLater_.push_back({id});
  return &fingersLater_.back();
}

void EventInput::ApplyPointer(Input& in, Change change, Vec2 p) {
  in.mousePosition = p;
  switch (change) {
    case Change::Down:
      in.mouseDown = true;
      in.mouseHeld = true;
      break;
    case Change::Up:
      // A release with no press on record moves the pointer but makes no mouseUp.
      if (in.mouseHeld) in.mouseUp = true;
      in.mouseHeld = false;
      break;
    case Change::Move:
      movedHeld_ = in.mouseHeld;
      break;
  }
}

// A change in a frame that has had one already, or behind one still
// waiting, waits for a frame of its own; so does a release right after the
// held pointer moved, and a movement right after a change.
void EventInput::Pointer(Input& in, Change change, Vec2 p) {
  // Take Down at 10, moves to 20 and 30, then Up, all in one frame: the Down shows now, the moves
  // fold into one at 30, and the Up queues behind it. The next frame shows the move, the one after
  // it the release.
  const bool changed = in.mouseDown || in.mouseUp;
  bool wait = changed || !pointerLater_.empty();
  if (change == Change::Up) wait = wait || movedHeld_;
  if (!wait) {
    ApplyPointer(in, change, p);
    return;
  }
  // Only moves at the very end of the queue fold together; a button change between two moves keeps
  // them apart, so a press or release keeps its place in the order.
  if (change == Change::Move && !pointerLater_.empty() &&
      pointerLater_.back().change == Change::Move)
    pointerLater_.back().at = p;
  else
    pointerLater_.push_back({change, p});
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
      // Mouse events SDL makes from a touch are skipped, as the finger cases below feed the
      // pointer themselves.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Pointer(in, Change::Move, {static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const Vec2 p{static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)};
      Pointer(in, e.type == SDL_MOUSEBUTTONDOWN ? Change::Down : Change::Up, p);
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
        // A lift still waiting from the earlier press would otherwise end the new touch in a later
        // frame.
        std::erase_if(fingersLater_, [id](const FingerLater& l) { return l.id == id; });
      } else {
        in.touches.push_back({id, TouchPhase::Began, p});
      }
      // fingers_ already counts this finger, so 1 means it is alone. With two down, lifting the
      // first does not hand the mouse to the second; a new driver needs a press with no other
      // finger down.
      if (mouseFinger_ < 0 && fingers_.size() == 1) {
        mouseFinger_ = id;
        Pointer(in, Change::Down, p);
      }
      break;
    }
    case SDL_FINGERMOTION: {
      const int id = FingerFor(e.tfinger.fingerId, false);
      Touch* t = id < 0 ? nullptr : FindTouch(in, id);
      if (!t) break;
      const Vec2 p = FingerPoint(e.tfinger.x, e.tfinger.y);
      // A step still waiting sends this one to wait as well, or the older position would be
      // replayed over it in the next frame.
      if (t->phase == TouchPhase::Began || LaterFor(id, false)) {
        // Where it went down stays this frame's; the movement comes next.
        LaterFor(id, true)->Move(p);
      } else {
        t->position = p;
        t->phase = TouchPhase::Moved;
      }
      if (id == mouseFinger_) Pointer(in, Change::Move, p);
      break;
    }
    case SDL_FINGERUP: {
      const int id = FingerFor(e.tfinger.fingerId, false);
      if (id < 0) break;
      std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
      const Vec2 p = FingerPoint(e.tfinger.x, e.tfinger.y);
      if (Touch* t = FindTouch(in, id)) {
        // Lifted in the frame it went down or moved: its Began or Moved is
        // seen first.
        if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Moved || LaterFor(id, false)) {
          LaterFor(id, true)->End(p);
        } else {
          t->position = p;
          t->phase = TouchPhase::Ended;
        }
      }
      // The driver is freed even if the release has to wait in the queue, so the next lone finger
      // can press right away and its Down lines up behind that release.
      if (id == mouseFinger_) {
        mouseFinger_ = -1;
        Pointer(in, Change::Up, p);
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
      // Here `which` is an instance id, on arrival it is a device index; the two numbers are not
      // interchangeable.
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
      // Roughly -1 to 1: the lowest value, -32768, comes out a hair below -1.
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
    // Targets or textures may have lost their contents, which calls for more than the Redraw
    // above.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      return Action::RenderReset;
    default:
      break;
  }
  return Action::None;
}

}  // namespace gf::sdl
