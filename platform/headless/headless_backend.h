#pragma once

#include <functional>

#include "platform/draw_list.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_device.h"
#include "platform/headless/scripted_input.h"

namespace gf {

class AudioOut;
class Device;
class Runtime;

// The deterministic backend: no window, no sound card, frames as fast as the
// caller asks. Every backend drives a frame the same way:
//
//   1. input   — clear last frame's edges (Input::BeginFrame) and put this
//                frame's events into runtime.input
//   2. Step    — runtime.Step() runs the frame (see Runtime::Step)
//   3. collect — draws.Clear(); runtime.CollectDraws(draws)
//   4. draw    — sort back to front and paint through runtime.camera
//
// Here steps 3 and 4 wait until the record of what was drawn is asked for
// (draws()), and then only sort.
// While it lives, the backend's audio and device are the game's services
// (gf::Audio(), gf::Dev()); the ones before come back when it goes.
class HeadlessBackend {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  explicit HeadlessBackend(Runtime& rt, int width = kDefaultWidth, int height = kDefaultHeight);
  ~HeadlessBackend();
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  Runtime& runtime() const { return rt_; }
  ScriptedInput& input() { return input_; }
  HeadlessAudio& audio() { return audio_; }
  HeadlessDevice& device() { return device_; }

  // Screen size in pixels, copied into runtime.camera every frame.
  void SetScreenSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  void Frame();
  void Frames(int n);
  // The frames that cover `seconds` at the fixed step (unscaled, so that a
  // paused game clock cannot hold the caller up): 1 s is 30 frames.
  void Seconds(double seconds);
  // Runs frames until pred holds (tested before each frame) or maxFrames
  // have run; true when it held.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames);

  // What the last frame drew, back to front (collected on first ask).
  const DrawList& draws();

 private:
  Runtime& rt_;
  int width_;
  int height_;
  ScriptedInput input_;
  HeadlessAudio audio_;
  HeadlessDevice device_;
  DrawList draws_;
  bool drawsStale_ = false;
  AudioOut* previousAudio_;
  Device* previousDevice_;
};

}  // namespace gf
