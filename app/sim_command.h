#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace CLI {
class App;
}

namespace gf {

struct Image;

CLI::App* AddSimCommand(CLI::App& app, SimOptions& options);
// Reads `levels` into from and to; what is wrong, if anything.
std::optional<std::string> CheckSimOptions(SimOptions& options);

// One level played once.
struct SimRun {
  int level = 0;
  int run = 0;  // 0-based within the level
  uint64_t seed = 0;
  bool won = false;
  int score = 0;
  int movesLeft = 0;  // when the goal was reached, before they turn into points
  int battery = 0;    // the rating stored; 0 when lost
  double seconds = 0;
  std::string ended;  // as `play` says it
};

// The seed of a level's run: independent of how the runs are shared out.
uint64_t SimSeed(uint64_t base, int level, int run);
// Plays one run headless on a store of its own, with every class-wide value
// of the game set as a fresh start would, so that runs do not depend on
// each other or their order.
SimRun SimulateRun(int level, int run, uint64_t seed, PlayOptions::Bot bot);

struct SimLevel {
  int level = 0;
  int runs = 0;
  int wins = 0;
  double winRate = 0;
  double meanScore = 0;
  double medianScore = 0;
  double meanMovesLeft = 0;      // over the wins
  std::array<int, 6> battery{};  // wins by rating 0..5
  double meanBattery = 0;        // over every run, a loss counting 0
  double meanSeconds = 0;
  int unfinished = 0;  // runs that ended other than "over"
};
std::vector<SimLevel> Summarise(const std::vector<SimRun>& runs);

// Levels whose win rate stands far from that of their neighbours (up to
// three on each side): what a designer should look at first.
struct SimOutlier {
  int level = 0;
  double winRate = 0;
  double neighbours = 0;  // their mean win rate
};
std::vector<SimOutlier> Outliers(const std::vector<SimLevel>& levels, double by = 0.35);

// Every run of levels from..to, spread over `jobs` processes (1: in this
// one). `progress` is called with the runs done so far. Runs a process lost
// by crashing come back with ended "crashed".
std::vector<SimRun> RunSimulation(const SimOptions& o,
                                  const std::function<void(int done, int total)>& progress);

nlohmann::json SimJson(const SimOptions& o, const std::vector<SimLevel>& levels);
void WriteSimCsv(const std::vector<SimLevel>& levels, std::ostream& out);
void PrintSimTable(const std::vector<SimLevel>& levels, std::ostream& out);
// Win rate as bars and mean battery as a line, level by level.
Image DrawSimChart(const SimOptions& o, const std::vector<SimLevel>& levels);

// A slice's runs (--shard K/N --json) as they are, for --merge: the options
// that made them and every run with its seed and result.
nlohmann::json SimPartialJson(const SimOptions& o, const std::vector<SimRun>& runs);
// Reads the slices' partial results, checks that they come from the same
// simulation and hold every run of it exactly once, and gives the options and
// the runs in the order one run on one machine has them. False with the
// reason in `error` otherwise.
bool MergeSimPartials(const std::vector<std::string>& files, SimOptions& o,
                      std::vector<SimRun>& runs, std::string* error);

int RunSimCommand(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gf
