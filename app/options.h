#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lab/lab_command.h"
#include "play/bot.h"
#include "store/prefs_command.h"

namespace gf {

// What each command was asked to do, as plain values: the command line fills
// them (app/cli.h) and the commands read them, so neither includes the other.

// Exit status for a command line that cannot be understood.
inline constexpr int kUsageError = 2;

// The largest icon `gemfall art --icon` makes (the icon theme's largest is 512).
inline constexpr int kMaxIconSize = 1024;

// `gemfall play`: a bot plays the game screen through the player's own input
// path (presses and drags at the screen points of cells), until the run or
// the level is over.
//   gemfall play --infinite [--seed S] [--bot NAME | --swaps LIST] [--max-seconds T] [--json]
//   gemfall play --level N  [--seed S] [--bot NAME | --swaps LIST] [--max-seconds T] [--json]
struct PlayOptions {
  // The bot stops swapping after this much game time unless told otherwise,
  // so that a bot that never lets the gauge run out still finishes.
  static constexpr double kDefaultMaxSeconds = 1800;
  // What the command line gives a level when --max-seconds is left out.
  static constexpr double kDefaultLevelSeconds = 600;

  bool infinite = false;
  std::optional<int> level;  // a scenario level instead; -1 is the tutorial
  double maxSeconds = kDefaultMaxSeconds;
  // Game seconds the bot looks at an open board before each swap, as a
  // person takes to find one; 0 swaps at once.
  double think = 0;
  bool json = false;
  bool window = false;
  std::string shots;   // folder for a picture at each new stage and at the end
  std::string record;  // replay file to write (app/replay_command.h)
  // Which player (play/bot.h): `greedy` takes the swap whose first pass
  // scores most, `first` the first swap that bursts.
  using Bot = BotKind;
  Bot bot = Bot::Greedy;
  // Instead of a bot, exactly these swaps, one a turn; the run stops once
  // they are made and the board has settled.
  std::vector<BotMove> swaps;
  // From the program's own options.
  uint64_t seed = 1;
  std::optional<std::string> dataDir;
  // Set by main alone: the process ends as soon as the report is out and the
  // store is closed, without taking the game's objects down one by one (a
  // level 1 game spends a tenth of its work doing that). Callers that go on
  // after the command leave it unset.
  bool endProcessWhenDone = false;
};

// gemfall replay FILE [--headless] [--json]
struct ReplayOptions {
  std::string file;
  bool json = false;
  // From the program's own options.
  bool headless = false;
};

// gemfall sim --levels A-B [--runs N] [--bot greedy|first] [--jobs J]
//             [--json] [--csv FILE] [--chart FILE.png]
// Plays every level of the range N times headless, each run from a seed of
// its own, and tells a designer how hard each level is for the bot.
struct SimOptions {
  std::string levels = "1-150";
  int from = 1, to = 150;  // from `levels`
  int runs = 10;
  PlayOptions::Bot bot = PlayOptions::Bot::Greedy;
  int jobs = 0;  // processes; 0: one per core
  bool json = false;
  std::string csv;
  std::string chart;
  // From the program's own options: every run's seed is drawn from it.
  uint64_t seed = 1;
  // --shard K/N: only the K-th of N slices of the runs (1 <= K <= N); 0/0 all.
  std::string shardText;
  int shard = 0, shards = 0;
  // --merge FILES...: the partial results of every slice, read and merged
  // instead of playing.
  std::vector<std::string> merge;
};

// What the command line asked for.
struct AppOptions {
  enum class Mode { Play, Script, Prefs, Art, Lab, Levels, PlayBot, Replay, Sim };
  Mode mode = Mode::Play;
  std::optional<uint64_t> seed;
  std::optional<std::string> dataDir;
  // Where settings.json lives; unset: $XDG_CONFIG_HOME/gemfall.
  std::optional<std::string> configDir;
  bool log = false;
  // --lang: a language code or "system"; empty leaves the choice to the
  // settings and the environment (the game) or English (scripts and tools).
  std::string lang;
  // --renderer auto|gpu|software; empty: $GEMFALL_RENDERER, else auto.
  std::string renderer;
  bool headless = false;
  std::string scene;  // empty: the start screen
  // script FILE [--window]
  std::string scriptFile;
  bool scriptWindow = false;
  // prefs list|get KEY|set KEY VALUE|reset --yes
  PrefsCommand prefs;
  // art --sheet FILE.png --sounds DIR --icon SIZE FILE.png
  std::string artSheet;
  std::string artSounds;
  std::string artIcon;
  int artIconSize = 0;  // 8 to kMaxIconSize
  // lab --board FILE (--swap X,Y,DIR | --scan) [--level N] [--json]
  LabOptions lab;
  // levels [--json]
  bool levelsJson = false;
  // play (--infinite | --level N) [--max-seconds T] [--json] [--window] [--shots DIR]
  PlayOptions play;
  // replay FILE [--json] (headless with the program's --headless)
  ReplayOptions replay;
  // sim --levels A-B [--runs N] [--bot greedy|first] [--jobs J] [--json] [--csv F] [--chart F]
  SimOptions sim;
  // Replay file to write the session's input into; empty records nothing.
  std::string record;
  // The maker's page of games; empty keeps the built-in address.
  std::string storeUrl;
  // Plays as a device without an advertising service.
  bool noAds = false;
};

}  // namespace gf
