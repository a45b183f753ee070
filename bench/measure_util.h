#pragma once

// What both halves of gemfall_measure share: the row format of bench/report,
// numbers as text, percentiles, frame-time files and throwaway folders.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace gf::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

inline std::string Fixed(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

//   figure <TAB> measured <TAB> budget <TAB> met|MISSED|- <TAB> conditions
inline void Row(const std::string& figure, const std::string& measured, const std::string& budget,
                std::optional<bool> met, const std::string& conditions) {
  std::cout << figure << '\t' << measured << '\t' << budget << '\t'
            << (met ? (*met ? "met" : "MISSED") : "-") << '\t' << conditions << std::endl;
}

inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// What GEMFALL_FRAME_TIMES wrote, a line per frame run: when its work ended
// (steady clock, ns), the work in µs, whether it painted, and the width and
// height of the window's pixels it drew into.
struct FrameTimes {
  std::vector<double> workUs;  // every frame run
  std::vector<int64_t> endNs;
  std::vector<uint8_t> paintedAt;
  std::vector<int> width, height;
  int painted = 0;
};

inline FrameTimes ReadFrameTimes(const std::string& path, int64_t* firstPaintNs = nullptr) {
  FrameTimes t;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    long long end = 0;
    double us = 0;
    int painted = 0, w = 0, h = 0;
    // A line being written as it is read is left for the next read.
    if (std::sscanf(line.c_str(), "%lld %lf %d %d %d", &end, &us, &painted, &w, &h) != 5) break;
    t.workUs.push_back(us);
    t.endNs.push_back(end);
    t.paintedAt.push_back(painted ? 1 : 0);
    t.width.push_back(w);
    t.height.push_back(h);
    if (painted) {
      if (firstPaintNs && t.painted == 0) *firstPaintNs = end;
      ++t.painted;
    }
  }
  return t;
}

// A throwaway folder, gone with the object.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/gemfall-report-XXXXXX";
    if (mkdtemp(tmpl)) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The figures taken from the program itself, started as the player starts
// it (program_measure.cpp). `renderer` is "default" (nothing asked) or a
// value of --renderer.
int Startup(const std::string& gemfall, int runs, const std::string& renderer);
int Idle(const std::string& gemfall, double seconds, const std::string& renderer);
int ProgramFrames(const std::string& gemfall, double seconds, const std::string& renderer,
                  int width, int height);
int Commands(const std::string& gemfall);

}  // namespace gf::bench
