#pragma once

#include <cstdint>
#include <vector>

struct _SDL_GameController;

namespace gf::sdl {

// The gamepads plugged in, opened as SDL game controllers so their buttons
// arrive as events under one standard layout. SDL announces the pads present
// at start and every one plugged in later (SDL_CONTROLLERDEVICEADDED), and
// each one pulled out (SDL_CONTROLLERDEVICEREMOVED).
class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads() { Stop(); }
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's game controller support (the window does, once its video
  // runs); without it no pad is announced. Stop closes the pads and ends it.
  void Start();
  void Stop();

  // `deviceIndex` as SDL_CONTROLLERDEVICEADDED gives it; false when the
  // pad cannot be opened (already gone, or not a game controller).
  bool Add(int deviceIndex);
  // `instanceId` as SDL_CONTROLLERDEVICEREMOVED gives it.
  void Remove(int32_t instanceId);
  int count() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    int32_t id;
    _SDL_GameController* controller;
  };
  std::vector<Pad> pads_;
  bool started_ = false;
};

}  // namespace gf::sdl
