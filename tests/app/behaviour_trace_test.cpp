// The behaviour trace: what the player saw and heard in every frame of a
// fixed set of sessions (tests/app/sessions/*.replay, recorded from the
// scripts beside them, and the kept replays in tests/app/replays/).
//
// Each frame gives one line: the frame, the state hash, a digest of the draw
// list, the messages dropped so far, and the sounds started and stopped in
// it. A digest of every second's thirty lines is kept for each session in
// tests/app/sessions/baseline/, and every session must give them again, so
// that a change meant to keep behaviour shows that it does. With
// GEMFALL_TRACE_DIR set, the traces and their digests are written there
// (NAME.trace, NAME.seconds), to take the baselines again when a change is
// meant to alter what is seen or heard (tests/app/sessions/README.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay_command.h"
#include "app/replay_file.h"
#include "app/state_hash.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

class Digest {
 public:
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
  }
  void Str(const std::string& s) {
    Bytes(s.data(), s.size());
    Num(s.size());
  }
  template <class T>
  void Num(T v) {
    Bytes(&v, sizeof v);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

uint64_t DrawDigest(const DrawList& draws) {
  Digest d;
  for (const DrawItem& it : draws.items()) {
    d.Num(static_cast<int>(it.kind));
    d.Str(it.picture);
    d.Str(it.text);
    for (float v : {it.position.x, it.position.y, it.position.z, it.size.x, it.size.y,
                    it.rotation, it.color.r, it.color.g, it.color.b, it.color.a})
      d.Num(v);
    d.Num(it.align);
    d.Num(it.bold);
    d.Num(it.order);
  }
  return d.value();
}

// The whole trace of one replay, a line a frame.
std::string TraceOf(const Replay& replay) {
  std::ostringstream out;
  size_t plays = 0, stops = 0;
  ReplayHeadless(replay, [&](const Runtime& rt, HeadlessBackend& backend) {
    char head[96];
    std::snprintf(head, sizeof head, "%llu %s %016llx %llu",
                  static_cast<unsigned long long>(rt.clock.frame), StateHash(rt).c_str(),
                  static_cast<unsigned long long>(DrawDigest(backend.draws())),
                  static_cast<unsigned long long>(rt.stats.droppedMessages));
    out << head;
    const auto& p = backend.audio().plays();
    const auto& s = backend.audio().stops();
    // The records keep their latest entries only; a trimmed record starts over.
    if (p.size() < plays) plays = 0;
    if (s.size() < stops) stops = 0;
    for (; plays < p.size(); ++plays) out << " +" << p[plays].clip << (p[plays].loop ? "~" : "");
    for (; stops < s.size(); ++stops) out << " -" << s[stops].clip;
    out << '\n';
  });
  return out.str();
}

// One line per second of game time: the last frame of the second and a
// digest of its thirty lines. Small enough to keep as data.
std::string SecondsOf(const std::string& trace) {
  std::ostringstream out;
  std::istringstream in(trace);
  std::string line;
  Digest d;
  int n = 0;
  while (std::getline(in, line)) {
    d.Str(line);
    if (++n % 30 == 0 || in.peek() == EOF) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%d %016llx\n", n, static_cast<unsigned long long>(d.value()));
      out << buf;
      d = Digest();
    }
  }
  return out.str();
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> TracedReplays() {
  std::vector<fs::path> out;
  const fs::path root = fs::path(GEMFALL_SOURCE_DIR) / "tests/app";
  for (const char* dir : {"sessions", "replays"})
    for (const auto& entry : fs::directory_iterator(root / dir))
      if (entry.path().extension() == ".replay") out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(BehaviourTrace, WritesTheTraceOfEverySession) {
  const char* dir = std::getenv("GEMFALL_TRACE_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "GEMFALL_TRACE_DIR names the folder for the traces";
  fs::create_directories(dir);
  for (const fs::path& path : TracedReplays()) {
    const ParsedReplay parsed = ParseReplay(Slurp(path));
    ASSERT_FALSE(parsed.error) << path << ": " << *parsed.error;
    const std::string trace = TraceOf(parsed.replay);
    std::ofstream(fs::path(dir) / (path.stem().string() + ".trace")) << trace;
    std::ofstream(fs::path(dir) / (path.stem().string() + ".seconds")) << SecondsOf(trace);
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(BehaviourTrace, EverySessionGivesItsBaseline) {
  const fs::path baselines = fs::path(GEMFALL_SOURCE_DIR) / "tests/app/sessions/baseline";
  const std::vector<fs::path> all = TracedReplays();
  ASSERT_GE(all.size(), 9u);
  for (const fs::path& path : all) {
    const std::string name = path.stem().string();
    const fs::path kept = baselines / (name + ".seconds");
    ASSERT_TRUE(fs::exists(kept)) << name << " has no baseline";
    const ParsedReplay parsed = ParseReplay(Slurp(path));
    ASSERT_FALSE(parsed.error) << path << ": " << *parsed.error;
    const std::vector<std::string> got = Lines(SecondsOf(TraceOf(parsed.replay)));
    const std::vector<std::string> want = Lines(Slurp(kept));
    size_t second = 0;
    while (second < got.size() && second < want.size() && got[second] == want[second]) ++second;
    EXPECT_TRUE(second == got.size() && second == want.size())
        << name << ": the trace parts from its baseline in second " << second + 1 << " of "
        << want.size() << " (it gave " << got.size()
        << "); if the change is meant to alter what is drawn or heard, take the baselines "
           "again as tests/app/sessions/README.md says";
  }
}

// Sounds and pictures come from the replay alone: a second run of the same
// replay draws and plays exactly what the first did, frame by frame.
TEST(BehaviourTrace, IsAFunctionOfTheReplay) {
  const std::vector<fs::path> all = TracedReplays();
  ASSERT_GE(all.size(), 4u);
  const fs::path path = fs::path(GEMFALL_SOURCE_DIR) / "tests/app/sessions/pause_help.replay";
  const ParsedReplay parsed = ParseReplay(Slurp(path));
  ASSERT_FALSE(parsed.error) << path << ": " << *parsed.error;
  const std::string first = TraceOf(parsed.replay);
  EXPECT_NE(first.find(" +"), std::string::npos) << "the session plays sounds";
  EXPECT_EQ(TraceOf(parsed.replay), first);
}

}  // namespace
}  // namespace gf
