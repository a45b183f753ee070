#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace gf {

// The numbered frames of one kind of animated figure, resolved once per
// program run and shared by every figure of that kind. A slot stays empty
// until its frame is first needed; an empty slot shows no picture.
template <size_t Slots>
class LightFigureFrames {
 public:
  explicit LightFigureFrames(std::string_view prefix) : prefix_(prefix) {}

  // "light_man_" and 7 give "light_man_00007".
  std::string FrameName(int idx) const {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", idx);
    return std::string(prefix_) + digits;
  }
  void CheckSprite(int idx) {
    if (idx < 0 || idx >= static_cast<int>(Slots)) return;
    auto& slot = slots_[static_cast<size_t>(idx)];
    if (!slot.empty()) return;
    slot = FrameName(idx);
    ++loads_;
  }
  // The picture of slot idx; empty when the slot was never filled.
  const std::string& Slot(int idx) const {
    static const std::string kNone;
    if (idx < 0 || idx >= static_cast<int>(Slots)) return kNone;
    return slots_[static_cast<size_t>(idx)];
  }
  int loads() const { return loads_; }

 private:
  std::string_view prefix_;
  std::array<std::string, Slots> slots_{};
  int loads_ = 0;
};

// Keeps a figure's frames on the game clock's schedule: each hold is measured
// from where the last one was due to end, not from the frame it actually
// ended in, so frame times shorter than a frame do not add up to drift.
class FramePacer {
 public:
  void Reset(double now) { due_ = now; }
  // Seconds to wait from `now` for the next hold of `seconds` to end.
  double Hold(double now, double seconds) {
    due_ += seconds;
    return due_ - now;
  }

 private:
  double due_ = 0;
};

}  // namespace gf
