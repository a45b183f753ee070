/*
 * Turns the session's calls into work for one of two backends. The headless host queues input on
 * its backend, steps it frame by frame and builds an off-screen renderer when the first screenshot
 * is asked for; the window host pushes events to the window and leaves the frames to the window's
 * own loop. Both translate script key names through the same two helpers.
 */
#include "app/session_hosts.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/art_media.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_window.h"

namespace gf {

HeadlessHost::HeadlessHost(HeadlessBackend& backend) : backend_(backend) {}
// Defined here, where OffscreenRender is a complete type, as the unique_ptr needs to delete it.
HeadlessHost::~HeadlessHost() = default;

Runtime& HeadlessHost::runtime() {
  return backend_.runtime();
}
void HeadlessHost::PointerDown(Vec2 p) {
  backend_.input().Press(p);
}
void HeadlessHost::PointerMove(Vec2 p) {
  backend_.input().MoveTo(p);
}
// The queue releases where the pointer is, which the press or drag before
// has put at p; a move first would take a frame of its own.
void HeadlessHost::PointerUp(Vec2) {
  backend_.input().Release();
}
namespace {
// The play key of a script's key name; the first two are not play keys.
gf::Key PlayKey(ScriptCommand::KeyName key) {
  // Counts from Up, so Up becomes the play key with value 0; the script's names from Up on must
  // keep the order of gf::Key. Back and Menu have to be sorted out with IsPlayKey first.
  return static_cast<gf::Key>(static_cast<int>(key) - static_cast<int>(ScriptCommand::KeyName::Up));
}
bool IsPlayKey(ScriptCommand::KeyName key) {
  return key != ScriptCommand::KeyName::Back && key != ScriptCommand::KeyName::Menu;
}
}  // namespace

void HeadlessHost::Key(ScriptCommand::KeyName key) {
  if (IsPlayKey(key))
    backend_.input().PressKey(PlayKey(key));
  else if (key == ScriptCommand::KeyName::Back)
    backend_.input().PressBack();
  else
    backend_.input().PressMenu();
}

void HeadlessHost::Pad(PadButton button) {
  backend_.input().PressPad(button);
}

bool HeadlessHost::RunFrame(std::string*) {
  backend_.Frame();
  return true;
}

bool HeadlessHost::Shot(const std::string& path, std::string* error) {
  if (!shots_) {
    const MediaSources media = ArtMedia();
    shots_ = std::make_unique<sdl::OffscreenRender>(backend_.width(), backend_.height(),
                                                    media.pictures, media.fonts);
    if (!shots_->ok()) {
      if (error) *error = "no off-screen renderer";
      // Drops the failed renderer so that the next shot tries again instead of painting with it.
      shots_.reset();
      return false;
    }
  }
  shots_->Paint(backend_.runtime());
  return shots_->SavePng(path, error);
}

bool HeadlessHost::SoundsPlayed(std::string* json, std::string*) {
  const auto& plays = backend_.audio().plays();
  nlohmann::json list = nlohmann::json::array();
  // Lists what was added since the last call: with 3 told and 5 played, entries 3 and 4. The min
  // keeps the start within a list that has become shorter.
  for (size_t i = std::min(soundsTold_, plays.size()); i < plays.size(); ++i)
    list.push_back({{"clip", plays[i].clip}, {"volume", plays[i].volume}});
  soundsTold_ = plays.size();
  *json = list.dump();
  return true;
}

void WindowHost::PointerDown(Vec2 p) {
  window_.PushMouseButton(true, p);
}
void WindowHost::PointerMove(Vec2 p) {
  window_.PushMouseMotion(p);
}
void WindowHost::PointerUp(Vec2 p) {
  window_.PushMouseButton(false, p);
}
// For the two keys that are not play keys, the flag passed on is true for Back and false for Menu.
void WindowHost::Key(ScriptCommand::KeyName key) {
  if (IsPlayKey(key))
    window_.PushPlayKey(PlayKey(key));
  else
    window_.PushKey(key == ScriptCommand::KeyName::Back);
}

void WindowHost::Pad(PadButton button) {
  window_.PushPadButton(button);
}

bool WindowHost::RunFrame(std::string* why) {
  // A minimised window runs no game frames; the script waits for one.
  const uint64_t before = rt_.clock.frame;
  while (rt_.clock.frame == before) {
    if (!window_.RunFrame(rt_)) {
      if (why) *why = "the window was closed";
      return false;
    }
  }
  return true;
}

bool WindowHost::Shot(const std::string& path, std::string* error) {
  return window_.SaveScreenshot(rt_, path, error);
}

}  // namespace gf
