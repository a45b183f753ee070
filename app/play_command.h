#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace gf {

class SessionHost;

// `gemfall play`: a bot plays the game screen through the player's own input
// path (presses and drags at the screen points of cells), until the run or
// the level is over.
//   gemfall play --infinite [--seed S] [--max-seconds T] [--json]
//   gemfall play --level N  [--seed S] [--max-seconds T] [--json]
struct PlayOptions {
  // The bot stops swapping after this much game time unless told otherwise,
  // so that a bot that never lets the gauge run out still finishes.
  static constexpr double kDefaultMaxSeconds = 1800;

  bool infinite = false;
  std::optional<int> level;  // a scenario level instead; -1 is the tutorial
  double maxSeconds = kDefaultMaxSeconds;
  bool json = false;
  bool window = false;
  std::string shots;   // folder for a picture at each new stage and at the end
  std::string record;  // replay file to write (app/replay_command.h)
  // Which player: the greedy one, or one that takes the first allowed swap.
  enum class Bot { Greedy, First };
  Bot bot = Bot::Greedy;
  // From the program's own options.
  uint64_t seed = 1;
  std::optional<std::string> dataDir;
};

// How the run went.
struct PlayReport {
  enum class Ending {
    Over,   // the gauge ran out (endless) or the level ended while the bot played
    Time,   // the bot stopped at --max-seconds; the run may have ended after
    Stuck,  // nothing moved for a long time: no allowed swap, or a fault
    Closed  // the window was closed or the game quit
  };
  bool infinite = false;
  int level = 0;  // the stage reached in infinite play
  int moves = 0;
  int score = 0;
  int bestBefore = 0;   // stored best score before the run
  int best = 0;         // and after it
  bool record = false;  // a higher best was stored
  bool won = false;     // scenario: the level was cleared
  Ending ending = Ending::Over;
  double seconds = 0;     // game time from the first frame
  std::string why;        // for Stuck and Closed
  std::string stateHash;  // of the end state (app/state_hash.h)
};

const char* EndingName(PlayReport::Ending e);

// The report as `play --json` prints it.
nlohmann::json ReportJson(const PlayReport& r, const PlayOptions& o);

// Declares the subcommand on the program's command line.
CLI::App* AddPlayCommand(CLI::App& app, PlayOptions& options);
// What is wrong with the options once parsed, if anything.
std::optional<std::string> CheckPlayOptions(const PlayOptions& options);

// The bot on a host whose runtime has the game screen registered: loads
// "GameScene" for the chosen mode and plays it to its end.
PlayReport PlayWithBot(SessionHost& host, const PlayOptions& options);

// The whole command: seeds the game, opens a store (a throwaway one unless
// --data-dir or GEMFALL_DATA_DIR point at a folder, so that a bot never
// writes over a player's record), plays headless or in the window, and
// prints the report. 0 when the run ended or ran out of time, 1 otherwise.
int RunPlayCommand(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gf
