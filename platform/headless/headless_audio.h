#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/services.h"

namespace gf {

struct Clock;

// Sound output without a sound card: every play and stop is written down
// with the frame it happened in, so tests can ask what was heard. A program
// left running headless for hours must not grow, so the records keep only
// the latest kRecordLimit to 2 * kRecordLimit entries of each kind.
class HeadlessAudio final : public AudioOut {
 public:
  struct PlayRecord {
    int voice = 0;
    std::string clip;
    uint64_t frame = 0;
    bool loop = false;
    float volume = 1;
  };
  struct StopRecord {
    int voice = 0;
    std::string clip;
    uint64_t frame = 0;
  };

  // The clock gives frames and time; without one, the current runtime's.
  explicit HeadlessAudio(const Clock* clock = nullptr);

  static constexpr size_t kRecordLimit = 4096;

  int Play(std::string_view clip, bool loop, float volume) override;
  void Stop(int voice) override;
  // A looping clip plays until stopped; a one-shot for clipSeconds(clip) of
  // unscaled game time, and at least through the frame it started in.
  bool IsPlaying(int voice) const override;
  void SetPaused(bool paused) override { paused_ = paused; }
  void SetVolume(int voice, float volume) override;
  // The loudness a voice sounds at now (its play's, or the latest change).
  float VolumeOf(int voice) const;

  // Clip lengths in seconds; 1 s for every clip unless set.
  std::function<double(std::string_view clip)> clipSeconds;

  const std::vector<PlayRecord>& plays() const { return plays_; }
  // Stops of voices that were still sounding.
  const std::vector<StopRecord>& stops() const { return stops_; }
  int PlayCount(std::string_view clip) const;
  bool paused() const { return paused_; }
  // Forgets the records (the voices keep playing).
  void ClearRecords();

 private:
  struct Voice {
    std::string clip;
    bool loop = false;
    uint64_t frame = 0;
    double endTime = 0;
    float volume = 1;
  };
  template <typename Record>
  static void Note(std::vector<Record>& records, Record record);
  uint64_t Frame() const;
  double Now() const;

  const Clock* clock_;
  int nextVoice_ = 0;
  std::unordered_map<int, Voice> voices_;
  std::vector<PlayRecord> plays_;
  std::vector<StopRecord> stops_;
  bool paused_ = false;
};

}  // namespace gf
