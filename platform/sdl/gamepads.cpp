/*
 * Keeps one open SDL controller per connected pad and finds it again by its instance id. Stop
 * closes them all before it ends the subsystem they belong to.
 */
#include "platform/sdl/gamepads.h"

#include "platform/sdl/sdl_api.h"

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace gf::sdl {

void Gamepads::Start() {
  if (started_) return;
  // A failure leaves started_ false, so a later Start tries again and Stop has no subsystem to
  // quit.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) Log::Debug(std::string("no gamepads: ") + SDL_GetError());
}

void Gamepads::Stop() {
  for (const Pad& p : pads_) SDL_GameControllerClose(p.controller);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

bool Gamepads::Add(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return false;
  const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // SDL may announce a pad it announced already (the ones present at start).
  if (std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; })) {
    // SDL counts the opens of a pad, so this undoes the second one and the stored controller stays
    // open.
    SDL_GameControllerClose(c);
    return true;
  }
  pads_.push_back({id, c});
  const char* name = SDL_GameControllerName(c);
  Log::Debug(std::string("gamepad connected: ") + (name ? name : "unnamed"));
  return true;
}

void Gamepads::Remove(int32_t instanceId) {
  auto it = std::find_if(pads_.begin(), pads_.end(),
                         [instanceId](const Pad& p) { return p.id == instanceId; });
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  Log::Debug("gamepad disconnected");
}

}  // namespace gf::sdl
