/*
 * Keeps each voice in a map under a rising number and works out from the clock whether it still
 * sounds. Play and Stop also write to the bounded record lists, while a volume change touches only
 * the voice. A one-shot that runs out stays in the map until the next Play sweeps it or Stop
 * erases it, so being in the map does not mean being heard.
 */
#include "platform/headless/headless_audio.h"

#include "platform/runtime.h"

namespace gf {

HeadlessAudio::HeadlessAudio(const Clock* clock) : clock_(clock) {}

template <typename Record>
void HeadlessAudio::Note(std::vector<Record>& records, Record record) {
  // Dropping the older half at once keeps the cost of a play constant on
  // average and the vector's capacity fixed once it has been reached.
  if (records.size() >= 2 * kRecordLimit)
    records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(kRecordLimit));
  // With kRecordLimit at 4096, the call that finds 8192 entries drops the oldest 4096 and leaves
  // 4097 after this push.
  records.push_back(std::move(record));
}

uint64_t HeadlessAudio::Frame() const {
  if (clock_) return clock_->frame;
  auto* rt = Runtime::Current();
  return rt ? rt->clock.frame : 0;
}

double HeadlessAudio::Now() const {
  if (clock_) return clock_->unscaledTime;
  auto* rt = Runtime::Current();
  return rt ? rt->clock.unscaledTime : 0;
}

int HeadlessAudio::Play(std::string_view clip, bool loop, float volume) {
  // Finished one-shots go, so that a long run does not pile up voices.
  std::erase_if(voices_, [this](const auto& v) { return !IsPlaying(v.first); });
  const int voice = ++nextVoice_;
  const double length = clipSeconds ? clipSeconds(clip) : 1.0;
  voices_[voice] = {std::string(clip), loop, Frame(), Now() + length, volume};
  Note(plays_, PlayRecord{voice, std::string(clip), Frame(), loop, volume});
  return voice;
}

void HeadlessAudio::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Ask before the erase, since IsPlaying looks the voice up in the map. A one-shot that has
  // already run out is erased without a stop record.
  if (IsPlaying(voice)) Note(stops_, StopRecord{voice, it->second.clip, Frame()});
  voices_.erase(it);
}

bool HeadlessAudio::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  const Voice& v = it->second;
  // The frame test lets even a zero-length clip sound through the frame it started in. The small
  // margin ends a clip on time when the clock lands a rounding error short of endTime.
  return v.loop || v.frame == Frame() || Now() < v.endTime - 1e-9;
}

void HeadlessAudio::SetVolume(int voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

float HeadlessAudio::VolumeOf(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

int HeadlessAudio::PlayCount(std::string_view clip) const {
  int n = 0;
  for (const auto& p : plays_) n += p.clip == clip;
  return n;
}

void HeadlessAudio::ClearRecords() {
  plays_.clear();
  stops_.clear();
}

}  // namespace gf
