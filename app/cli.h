#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/play_command.h"
#include "app/replay_command.h"
#include "app/sim_command.h"
#include "lab/lab_command.h"
#include "store/prefs_command.h"

namespace gf {

// What the command line asked for.
struct AppOptions {
  enum class Mode { Play, Script, Prefs, Art, Lab, Levels, PlayBot, Replay, Sim };
  Mode mode = Mode::Play;
  std::optional<uint64_t> seed;
  std::optional<std::string> dataDir;
  bool log = false;
  // --lang: a language code or "system"; empty leaves the choice to the
  // settings and the environment (the game) or English (scripts and tools).
  std::string lang;
  bool headless = false;
  std::string scene;  // empty: the start screen
  // script FILE [--window]
  std::string scriptFile;
  bool scriptWindow = false;
  // prefs list|get KEY|set KEY VALUE|reset --yes
  PrefsCommand prefs;
  // art --sheet FILE.png --sounds DIR
  std::string artSheet;
  std::string artSounds;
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

// Exit status for a command line that cannot be understood.
inline constexpr int kUsageError = 2;

// Reads argv into `options`. Returns nothing when the program should go on,
// else the status to exit with: 0 after --help or --version (printed to
// `out`), kUsageError after an unknown flag or a bad value (a one-line error
// and the usage printed to `err`).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace gf
