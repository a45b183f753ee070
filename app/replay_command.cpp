#include "app/replay_command.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <ostream>

#include "ads/ad_manager.h"
#include "ads/house_ad_service.h"
#include "app/art_media.h"
#include "app/screen_registry.h"
#include "app/state_hash.h"
#include "art/sound.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/printable.h"
#include "platform/read_file.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_services.h"
#include "platform/services.h"
#include "play/game_manager.h"
#include "play/game_choice.h"
#include "store/conf_manager.h"
#include "store/map_records.h"
#include "store/sqlite_pref_store.h"

namespace gf {
namespace {

bool LevelOver(const GameManager& gm) {
  return gm.animStat == ANIM_STAT::LVLSUCCESS || gm.animStat == ANIM_STAT::LVLFAIL;
}

GameManager* DirectorOf(const Runtime& rt) {
  Object* d = rt.screenName() == "GameScene" ? rt.Find("GameDirector") : nullptr;
  return d ? d->GetComponent<GameManager>() : nullptr;
}

int RecordLevel(const ReplayHeader& h) {
  return h.infinite ? MapRecords::kInfiniteLevel : h.level;
}

// Puts the game's class-wide values where the header says the session
// found them (a session that opens on the title still has a level and mode,
// which a report without a game screen names), and the store it played on.
void PrepareRun(const ReplayHeader& h, MemoryPrefStore& store) {
  for (const auto& [key, value] : h.prefs) store.SetInt(key, value);
  SetPrefs(&store);
  Rng().Seed(h.seed);
  GameStatics::lvlNo = h.level;
  GameStatics::infiniteMode = h.infinite;
  GameStatics::showAd = false;
  GameStatics::bgmOrder = 0;
  AdManager::SetService(h.ads ? static_cast<AdService*>(&AdManager::HouseService()) : nullptr);
}

// The screen the session opened on; the game screen is given the level and
// mode the session played.
void OpenRecordedScreen(Runtime& rt, const ReplayHeader& h) {
  if (rt.HasScreen(h.scene)) rt.LoadScreenNow(h.scene, GameChoice{h.level, h.infinite, false});
}

bool SameVersion(const ReplayHeader& h, std::ostream* err) {
  if (h.version == GEMFALL_VERSION) return true;
  if (err)
    *err << "gemfall replay: recorded by gemfall "
         << (h.version.empty() ? "?" : Printable(h.version.substr(0, 40)))
         << ", this is " << GEMFALL_VERSION << "; playing it anyway, it may turn out otherwise\n";
  return false;
}

}  // namespace

CLI::App* AddReplayCommand(CLI::App& app, ReplayOptions& o) {
  CLI::App* replay = app.add_subcommand(
      "replay", "Play a recorded session again (in the window unless --headless)");
  replay->add_option("FILE", o.file, "Replay written by --record")
      ->required()
      ->check(CLI::ExistingFile);
  replay->add_flag("--json", o.json, "Print the outcome as `play --json` does, with stateHash");
  return replay;
}

void ReportFromState(const Runtime& rt, bool infinite, PlayReport& r) {
  r.infinite = infinite;
  r.seconds = rt.clock.time;
  r.stateHash = StateHash(rt);
  const GameManager* gm = DirectorOf(rt);
  if (!gm) {
    r.level = GameStatics::lvlNo;
    r.ending = PlayReport::Ending::Time;
    return;
  }
  r.frames = rt.clock.frame;
  r.level = gm->lvlNo;
  r.moves = gm->counters.moves;
  r.moveRemains = gm->counters.moveRemains;
  r.statVitalPoint = gm->counters.statVitalPoint;
  r.score = gm->counters.statScore;
  r.result = ResultOf(*gm);
  const bool over = LevelOver(*gm);
  r.won = !infinite && gm->animStat == ANIM_STAT::LVLSUCCESS;
  r.battery = r.won ? gm->endRating : 0;
  r.bonus = r.won ? gm->endBonus : 0;
  // The recording stopped while the game went on, as a bot that ran out of
  // time does.
  r.ending = over ? PlayReport::Ending::Over : PlayReport::Ending::Time;
}

nlohmann::json OutcomeJson(const ReplayOutcome& outcome) {
  PlayOptions o;
  o.seed = outcome.seed;
  return ReportJson(outcome.report, o);
}

namespace {

// Judges "time" the way the bot does: looking between frames, it has run
// out of time once its clock reaches the limit before the game is over and
// open again.
class LimitWatch {
 public:
  explicit LimitWatch(std::optional<double> limit) : limit_(limit) {}
  void Look(const Runtime& rt) {
    if (!limit_ || settled_) return;
    const GameManager* gm = DirectorOf(rt);
    if (gm && LevelOver(*gm) && gm->inputStat == IN_STAT::READY) {
      settled_ = true;
      return;
    }
    if (rt.clock.time >= *limit_) past_ = true;
  }
  bool past() const { return past_; }

 private:
  std::optional<double> limit_;
  bool settled_ = false;
  bool past_ = false;
};

// Runs the replay on `rt`, a frame at a time through `frame` (false when the
// session had to stop early, the reason in `why`).
template <typename FrameFn>
bool RunReplay(Runtime& rt, const Replay& replay, LimitWatch& watch, TurnLog& turns, FrameFn frame,
               std::string* why) {
  InputPlayer player(replay);
  rt.inputHook = [&player](Input& in, uint64_t n) { player.Apply(in, n); };
  bool ok = true;
  while (!player.Done(rt.clock.frame)) {
    watch.Look(rt);
    turns.Look(rt);
    if (Dev().QuitRequested()) break;
    if (!frame(why)) {
      ok = false;
      break;
    }
  }
  watch.Look(rt);
  turns.Look(rt);
  rt.inputHook = nullptr;
  return ok;
}

ReplayOutcome Finish(const Runtime& rt, const Replay& replay, const LimitWatch& watch,
                     TurnLog& turns, int bestBefore, int ratingBefore) {
  ReplayOutcome out;
  turns.Finish(rt);
  out.report.turns = turns.turns();
  out.seed = replay.header.seed;
  out.screen = rt.screenName();
  out.report.bestBefore = bestBefore;
  ReportFromState(rt, replay.header.infinite, out.report);
  if (watch.past()) out.report.ending = PlayReport::Ending::Time;
  out.report.recordLevel = RecordLevel(replay.header);
  out.report.ratingBefore = ratingBefore;
  FillStoredReport(Prefs(), out.report);
  return out;
}

}  // namespace

ReplayOutcome ReplayHeadless(
    const Replay& replay,
    const std::function<void(const Runtime&, HeadlessBackend&)>& afterFrame) {
  MemoryPrefStore store;
  PrepareRun(replay.header, store);
  const int bestBefore = MapRecords::GetLevelScore(RecordLevel(replay.header));
  const int ratingBefore = MapRecords::GetLevelBattery(RecordLevel(replay.header));
  ReplayOutcome out;
  {
    Runtime rt;
    RegisterScreens(rt);
    HeadlessBackend backend(rt, replay.header.width, replay.header.height);
    backend.audio().clipSeconds = art::ClipSeconds;
    OpenRecordedScreen(rt, replay.header);
    LimitWatch watch(replay.header.limit);
    TurnLog turns;
    RunReplay(
        rt, replay, watch, turns,
        [&](std::string*) {
          backend.Frame();
          if (afterFrame) afterFrame(rt, backend);
          return true;
        },
        nullptr);
    out = Finish(rt, replay, watch, turns, bestBefore, ratingBefore);
  }
  out.otherVersion = replay.header.version != GEMFALL_VERSION;
  SetPrefs(nullptr);
  return out;
}

int RunReplayCommand(const ReplayOptions& o, std::ostream& out, std::ostream& err) {
  // A file that cannot be read or is not a replay is bad input, like a bad
  // flag.
  std::string text, why;
  if (!ReadFileCapped(o.file, ReplayLimits::kBytes, &text, &why)) {
    err << "gemfall replay: " << why << '\n';
    return kUsageError;
  }
  ParsedReplay parsed = ParseReplay(text);
  text = std::string();
  if (parsed.error) {
    err << "gemfall replay: " << Printable(o.file) << ": " << *parsed.error << '\n';
    return kUsageError;
  }
  const Replay& replay = parsed.replay;
  // A screen the game does not have would play the replay on nothing and
  // call it done.
  Runtime screens;
  RegisterScreens(screens);
  if (!screens.HasScreen(replay.header.scene)) {
    err << "gemfall replay: " << Printable(o.file) << ": no screen named \""
        << Printable(replay.header.scene) << "\"\n";
    return kUsageError;
  }
  SameVersion(replay.header, &err);

  ReplayOutcome outcome;
  if (o.headless) {
    outcome = ReplayHeadless(replay);
  } else {
    MemoryPrefStore store;
    PrepareRun(replay.header, store);
    const int bestBefore = MapRecords::GetLevelScore(RecordLevel(replay.header));
    const int ratingBefore = MapRecords::GetLevelBattery(RecordLevel(replay.header));
    Runtime rt;
    RegisterScreens(rt);
    OpenRecordedScreen(rt, replay.header);
    std::string error;
    auto window = sdl::WindowServices::Open(rt, GameWindowOptions(), &error);
    if (!window) {
      err << "gemfall replay: " << error << '\n';
      SetPrefs(nullptr);
      return 1;
    }
    LimitWatch watch(replay.header.limit);
    TurnLog turns;
    const bool ran = RunReplay(
        rt, replay, watch, turns,
        [&](std::string* why) {
          if (window->window().RunFrame(rt)) return true;
          *why = "the window was closed";
          return false;
        },
        &error);
    outcome = Finish(rt, replay, watch, turns, bestBefore, ratingBefore);
    window.reset();
    SetPrefs(nullptr);
    if (!ran) {
      err << "gemfall replay: " << error << " before the replay's end\n";
      return 1;
    }
  }
  if (o.json) {
    out << OutcomeJson(outcome).dump() << '\n';
  } else {
    out << "replayed to frame " << replay.endFrame << " on " << outcome.screen << ", score "
        << outcome.report.score << ", " << outcome.report.moves << " moves, state "
        << outcome.report.stateHash << '\n';
  }
  return 0;
}

}  // namespace gf
