#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/play_command.h"
#include "app/replay_file.h"

namespace CLI {
class App;
}

namespace gf {

class Runtime;

CLI::App* AddReplayCommand(CLI::App& app, ReplayOptions& options);

// Where a replay ended, as `gemfall play` reports it, plus the state hash.
struct ReplayOutcome {
  PlayReport report;
  uint64_t seed = 1;
  std::string screen;  // the screen shown at the end
  bool otherVersion = false;
};

class HeadlessBackend;

// Plays `replay` headless on a fresh runtime with its own store made from
// the header, restoring the game's class-wide values first. For tests and
// the command; `afterFrame`, when given, sees every frame once it has run.
ReplayOutcome ReplayHeadless(
    const Replay& replay,
    const std::function<void(const Runtime&, HeadlessBackend&)>& afterFrame = {});

// The outcome object of `gemfall play --json` with "stateHash" added.
nlohmann::json OutcomeJson(const ReplayOutcome& outcome);

// Fills the parts of a play report that the end state of a session shows.
void ReportFromState(const Runtime& rt, bool infinite, PlayReport& report);

// The whole command. 0 when the replay ran to its end, 1 when it could not
// be read or the window was closed first.
int RunReplayCommand(const ReplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gf
