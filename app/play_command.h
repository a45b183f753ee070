#pragma once

#include "platform/pref_store.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/turn_log.h"
#include "play/bot.h"

namespace CLI {
class App;
}

namespace gf {

class GameManager;
class Runtime;
class SessionHost;

// How the run went.
struct PlayReport {
  enum class Ending {
    Over,    // the gauge ran out (endless) or the level ended while the bot played
    Time,    // the bot stopped at --max-seconds; the run may have ended after
    Stuck,   // nothing moved for a long time, or a given swap was refused
    Closed,  // the window was closed, the game quit or the caller stopped the run
    Swaps    // every given swap was made and the board settled before the end
  };
  // As the game's own end banner says: a level cleared (or an endless
  // record), a level failed (or an endless run over without a record), or
  // neither yet.
  enum class Result { Won, Lost, Unfinished };
  bool infinite = false;
  int level = 0;  // the stage reached in infinite play
  int moves = 0;
  int moveRemains = 0;
  int statVitalPoint = 0;  // goal still to reach; 0 when reached
  int score = 0;
  int bestBefore = 0;         // stored best score before the run
  int best = 0;               // and after it
  bool record = false;        // a higher best was stored
  bool won = false;           // scenario: the level was cleared
  int battery = 0;            // scenario win: the level end's rating, 0 to 5
  int bonus = 0;              // scenario win: points for the moves and essences left
  int heartsAfter = 0;        // stored hearts at the end
  bool ratingStored = false;  // a better rating than before was stored
  // Everything above "stored" is what the store itself holds, read at the
  // end; this says whether the game still held changes it could not write.
  PrefSaveState saved = PrefSaveState::kSaved;
  int recordLevel = 1;  // whose score and rating these are
  int ratingBefore = 0;
  Result result = Result::Unfinished;
  Ending ending = Ending::Over;
  double seconds = 0;   // game time from the first frame
  uint64_t frames = 0;  // frames run from the first
  std::vector<TurnRecord> turns;
  std::string why;        // for Stuck and Closed
  std::string stateHash;  // of the end state (app/state_hash.h)
};

const char* EndingName(PlayReport::Ending e);
// "yes", "pending" (kept beside the store, written at the next start), "no".
const char* SavedName(PrefSaveState s);
// The stored best score and rating of `level`, as on disk (in range).
int StoredScore(PrefStore& store, int level);
int StoredBattery(PrefStore& store, int level);
// Fills the report's stored fields from `store`, as it holds them now.
void FillStoredReport(PrefStore& store, PlayReport& report);
const char* ResultName(PlayReport::Result r);
// The result the director's turn state shows.
PlayReport::Result ResultOf(const GameManager& gm);
// The swaps the game took, as --swaps reads them back.
std::vector<BotMove> SwapsOf(const PlayReport& r);

// The report as `play --json` prints it.
nlohmann::json ReportJson(const PlayReport& r, const PlayOptions& o);

// Declares the subcommand on the program's command line.
CLI::App* AddPlayCommand(CLI::App& app, PlayOptions& options);
// What is wrong with the options once parsed, if anything.
std::optional<std::string> CheckPlayOptions(const PlayOptions& options);

// What a caller of PlayWithBot may add to the run (tests, soak runs).
struct PlayHooks {
  // Chooses each swap instead of the bot, on a board at rest and open.
  std::function<std::optional<BotMove>(const GameManager&)> choose;
  // After every frame.
  std::function<void(const Runtime&)> afterFrame;
  // As each turn closes; false stops the run (ending Closed).
  std::function<bool(const GameManager&, const TurnRecord&)> afterTurn;
};

// The bot on a host whose runtime has the game screen registered: loads
// "GameScene" for the chosen mode and plays it to its end.
PlayReport PlayWithBot(SessionHost& host, const PlayOptions& options, const PlayHooks& hooks = {});

// The whole command: seeds the game, opens a store (a throwaway one unless
// --data-dir or GEMFALL_DATA_DIR point at a folder, so that a bot never
// writes over a player's record), plays headless or in the window, and
// prints the report. 0 when the run ended, ran out of time or made every
// given swap; 1 otherwise.
int RunPlayCommand(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gf
