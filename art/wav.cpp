/*
 * Writes a sound as 16-bit PCM in a WAV file, header first and samples after. Numbers go out
 * through Put16, low byte first, so the file comes out the same whatever the machine's byte order.
 */
#include <cstdio>
#include <memory>

#include "art/sound.h"
#include "platform/log.h"

namespace gf::art {
namespace {

void Put16(std::FILE* f, uint32_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
// Low half first: 0x12345678 is written as 78 56 34 12.
void Put32(std::FILE* f, uint32_t v) {
  Put16(f, v & 0xFFFF);
  Put16(f, v >> 16);
}

}  // namespace

// None of the packaged libraries writes WAV, and the format is a fixed
// 44-byte header in front of the samples.
bool WriteWav(const Sound& sound, const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) {
    Log::Error("<color=red>cannot write " + path + "</color>");
    return false;
  }
  const uint32_t channels = static_cast<uint32_t>(sound.channels);
  const uint32_t data = static_cast<uint32_t>(sound.samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f.get());
  // The RIFF size leaves out its own eight bytes, so 44 - 8 = 36: 100 samples give 200 data bytes
  // and 236 here.
  Put32(f.get(), 36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f.get());
  Put32(f.get(), 16);
  Put16(f.get(), 1);  // PCM
  Put16(f.get(), channels);
  Put32(f.get(), static_cast<uint32_t>(sound.sampleRate));
  // Bytes per second: 44100 Hz stereo gives 176400.
  Put32(f.get(), static_cast<uint32_t>(sound.sampleRate) * channels * 2);
  Put16(f.get(), channels * 2);
  Put16(f.get(), 16);
  std::fwrite("data", 1, 4, f.get());
  Put32(f.get(), data);
  for (int16_t s : sound.samples) Put16(f.get(), static_cast<uint16_t>(s));
  if (std::ferror(f.get())) {
    Log::Error("<color=red>cannot write " + path + "</color>");
    return false;
  }
  return true;
}

}  // namespace gf::art
