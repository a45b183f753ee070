#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using Target = std::string (*)(const uint8_t*, size_t);

const std::map<std::string, Target>& Targets() {
  static const std::map<std::string, Target> targets = {
      {"board_file", fuzz::FuzzBoardFile},
      {"script", fuzz::FuzzScript},
      {"cli", fuzz::FuzzCommandLine},
      {"store", fuzz::FuzzStore},
      {"replay", fuzz::FuzzReplay},
  };
  return targets;
}

// Inputs kept here that still fail, with the reason they are not fixed yet.
// A fixed one is taken off this list and so replays like the others.
const std::map<std::string, const char*>& StillOpen() {
  static const std::map<std::string, const char*> open = {};
  return open;
}

struct Input {
  std::string target;
  std::string path;
  std::string name;  // for the test's name
};
void PrintTo(const Input& in, std::ostream* os) {
  *os << in.path;
}

// Every kept crash (tests/fuzz/TARGET/) and every seed the fuzzer starts from
// (fuzz/corpus/TARGET/): the seeds are valid inputs of every shape the
// targets know, so they replay the targets' checks on the good paths too.
std::vector<Input> Inputs() {
  std::vector<Input> inputs;
  for (const auto& [target, run] : Targets()) {
    for (const char* folder : {"tests/fuzz/", "fuzz/corpus/"}) {
      const fs::path dir = fs::path(GEMFALL_SOURCE_DIR) / folder / target;
      if (!fs::is_directory(dir)) continue;
      std::vector<fs::path> files;
      for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& f : files) {
        std::string name =
            target + (folder[0] == 't' ? "_kept_" : "_seed_") + f.filename().string();
        for (char& c : name)
          if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        inputs.push_back({target, f.string(), name});
      }
    }
  }
  return inputs;
}

class FuzzReplayTest : public testing::TestWithParam<Input> {};

TEST_P(FuzzReplayTest, KeepsEveryPromise) {
  const Input& in = GetParam();
  const std::string key = in.target + "/" + fs::path(in.path).filename().string();
  if (auto it = StillOpen().find(key); it != StillOpen().end()) GTEST_SKIP() << it->second;
  std::ifstream file(in.path, std::ios::binary);
  ASSERT_TRUE(file) << in.path;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::string problem =
      Targets().at(in.target)(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(problem, "") << in.path;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzReplayTest, testing::ValuesIn(Inputs()),
                         [](const testing::TestParamInfo<Input>& info) { return info.param.name; });

// The list of kept inputs is read from the source tree: an empty list would
// make every replay above vanish without a failure.
TEST(FuzzReplay, FindsTheSeedsOfEveryTarget) {
  const std::vector<Input> inputs = Inputs();
  for (const auto& [target, run] : Targets())
    EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(), [&](const Input& i) {
      return i.target == target;
    })) << target;
}

}  // namespace
}  // namespace gf
