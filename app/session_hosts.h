#pragma once

#include <memory>
#include <string>

#include "app/session.h"

namespace gf {

class HeadlessBackend;
namespace sdl {
class SdlWindow;
class OffscreenRender;
}  // namespace sdl

// A session on the headless backend: input through its scripted queue,
// screenshots drawn off-screen by the same painter as the window.
class HeadlessHost final : public SessionHost {
 public:
  explicit HeadlessHost(HeadlessBackend& backend);
  ~HeadlessHost() override;

  Runtime& runtime() override;
  void PointerDown(Vec2 p) override;
  void PointerMove(Vec2 p) override;
  void PointerUp(Vec2 p) override;
  void Key(ScriptCommand::KeyName key) override;
  void Pad(PadButton button) override;
  bool RunFrame(std::string* why) override;
  bool Shot(const std::string& path, std::string* error) override;
  bool SoundsPlayed(std::string* json, std::string* error) override;

 private:
  HeadlessBackend& backend_;
  std::unique_ptr<sdl::OffscreenRender> shots_;
  size_t soundsTold_ = 0;
};

// A session in the window: input pushed into SDL's event queue, so it takes
// the player's path; frames paced as the player sees them.
class WindowHost final : public SessionHost {
 public:
  WindowHost(sdl::SdlWindow& window, Runtime& rt) : window_(window), rt_(rt) {}

  Runtime& runtime() override { return rt_; }
  void PointerDown(Vec2 p) override;
  void PointerMove(Vec2 p) override;
  void PointerUp(Vec2 p) override;
  void Key(ScriptCommand::KeyName key) override;
  void Pad(PadButton button) override;
  bool RunFrame(std::string* why) override;
  bool Shot(const std::string& path, std::string* error) override;

 private:
  sdl::SdlWindow& window_;
  Runtime& rt_;
};

}  // namespace gf
