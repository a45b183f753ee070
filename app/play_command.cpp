/*
 * Plays one game with a bot or a fixed list of swaps, through the same pointer input a player
 * uses, and reports how it went. RunPlayCommand sets up the seed, the store, the runtime and an
 * optional recorder, then hands a headless or window host to PlayWithBot. There a BotDriver loops
 * frame by frame until the game is over or it gives up, filling a PlayReport as it goes. The
 * stored scores are read before the game and again after it, so that the report can tell what was
 * really saved. The rest declares and checks the command's options and puts the report into text
 * or JSON.
 */
#include "app/play_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/art_media.h"
#include "app/bot_moves.h"
#include "app/game_store.h"
#include "app/screen_registry.h"
#include "app/session.h"
#include "app/session_hosts.h"
#include "app/session_recorder.h"
#include "app/state_hash.h"
#include "app/swap_list.h"
#include "app/tap_point.h"
#include "art/picture.h"
#include "art/sound.h"
#include "board/ut.h"
#include "levels/level_table.h"
#include "levels/tutorial.h"
#include "platform/headless/headless_backend.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_services.h"
#include "platform/services.h"
#include "play/bot.h"
#include "play/game_manager.h"
#include "play/game_choice.h"
#include "play/puzzle_input.h"
#include "screens/game_scene.h"
#include "screens/save_notice_action.h"
#include "store/conf_manager.h"
#include "store/data_dir.h"
#include "store/map_records.h"
#include "store/sqlite_pref_store.h"

namespace gf {
namespace {

// What the command plays: an endless run or the level (1 when none given).
GameChoice ChoiceOf(const PlayOptions& o) {
  return o.infinite ? GameChoice::Endless() : GameChoice::Level(o.level.value_or(1));
}

// After the bot has stopped at --max-seconds the gauge may still run out;
// longer than the longest drain time and the level end together.
constexpr double kWindDownSeconds = 20;
// How far into a won level's celebration its picture is taken.
constexpr double kCelebrationShotSeconds = 1.5;
// Game time without a swap after which the run counts as stuck.
constexpr double kStuckSeconds = 60;
// How far past the cell's centre the drag goes, in cells: more than the
// reader's 10 pixels at any zoom, less than half a cell.
constexpr float kDragCells = 0.45f;

// This turns true as soon as the result is known. The end sequence still runs after that, so the
// driver also waits for the input state to be READY.
bool LevelOver(const GameManager& gm) {
  return gm.animStat == ANIM_STAT::LVLSUCCESS || gm.animStat == ANIM_STAT::LVLFAIL;
}

// Drives one game from loading to report. The report, the swap index and the stop flag are not
// reset, so an object is good for one Run. It keeps references to the host, the options and the
// hooks, which have to outlive it.
class BotDriver {
 public:
  BotDriver(SessionHost& host, const PlayOptions& o, const PlayHooks& hooks)
      : host_(host), rt_(host.runtime()), o_(o), hooks_(hooks) {
    // The hook's answer only sets a flag, because the log calls this in the middle of a frame's
    // work; Play looks at the flag on its next pass. The lambda holds `this`, so the driver must
    // stay where it was built.
    log_.onClose = [this](const GameManager& gm, const TurnRecord& t) {
      if (hooks_.afterTurn && !hooks_.afterTurn(gm, t)) stopped_ = true;
    };
  }

  // Play returns from many places. Finishing the log here covers each of them, and the turns are
  // read only after that.
  PlayReport Run() {
    PlayReport r = Play();
    log_.Finish(rt_);
    r.turns = log_.turns();
    return r;
  }

 private:
  PlayReport Play() {
    report_.infinite = o_.infinite;
    report_.recordLevel = o_.infinite ? MapRecords::kInfiniteLevel : o_.level.value_or(1);
    // These two have to be read before the game can store anything, since FillStoredReport later
    // compares against them to tell a new record.
    report_.bestBefore = StoredScore(Prefs(), report_.recordLevel);
    report_.ratingBefore = StoredBattery(Prefs(), report_.recordLevel);

    if (!LoadGameScreenNow(rt_, ChoiceOf(o_))) return Fail(PlayReport::Ending::Stuck, "no game screen");
    // Time and frames are counted from here, so loading the screen is not part of the reported
    // game time.
    start_ = rt_.clock.time;
    startFrame_ = rt_.clock.frame;
    log_.Look(rt_);
    double lastMove = start_;
    int shownStage = 0;
    double openSince = -1;  // when the board last opened for a swap
    double wonAt = -1;      // when a won level's end began
    bool celebrationShot = false;

    // Each pass either leaves the loop or runs at least one frame, through Frame, Tap or Drag;
    // otherwise the clock would stand still and the loop would never end. When one of those
    // returns false, report_ already holds the ending and the reason.
    for (;;) {
      GameManager* gm = Director();
      if (!gm) return Fail(PlayReport::Ending::Closed, "the game screen was left");
      const double now = rt_.clock.time;
      // Noted before any of the exits below, so whichever one is taken returns the figures of this
      // frame.
      Note(*gm);
      // The celebration's picture, its fireworks in full bloom.
      if (gm->animStat == ANIM_STAT::LVLSUCCESS && gm->inputStat == IN_STAT::END &&
          !gm->infiniteMode && !celebrationShot) {
        if (wonAt < 0) wonAt = now;
        // The small tolerance absorbs rounding: frame times that add up to a hair under 1.5 would
        // otherwise cost one more frame. The thinking time below uses the same margin.
        if (now - wonAt >= kCelebrationShotSeconds - 1e-6) {
          Shot("celebration.png");
          celebrationShot = true;
        }
      }
      if (stopped_) return Fail(PlayReport::Ending::Closed, "stopped after a turn by the caller");
      // The ending is left as it stands, so a game that finishes during the wind-down is still
      // reported as Time.
      if (LevelOver(*gm) && gm->inputStat == IN_STAT::READY) break;

      const bool playing = report_.seconds < o_.maxSeconds;
      // Past the limit the bot only waits for the run to end by itself.
      if (!playing) report_.ending = PlayReport::Ending::Time;
      // With a limit of 600 s the swaps stop at 600, and the loop is left once 620 is passed even
      // if the game has not ended.
      if (!playing && report_.seconds > o_.maxSeconds + kWindDownSeconds) break;
      // lastMove starts at the game's start, so a board that never opens is caught as well. Past
      // the limit no swaps are expected, and the test is off.
      if (now - lastMove > kStuckSeconds && !LevelOver(*gm) && playing) {
        Shot("stuck.png");
        return Fail(PlayReport::Ending::Stuck,
                    "no swap for " + std::to_string(int(kStuckSeconds)) + " s of game time");
      }

      if (playing && PopupWaiting(*gm)) {
        // CanSwap refuses the board while this popup is up, so it has to be tapped before play can
        // go on.
        if (!Tap("PopupMarathon")) return report_;
        continue;
      }
      const bool canSwap = playing && CanSwap(*gm);
      // Closing the board restarts the thinking time, which counts from the latest opening only.
      if (!canSwap) openSince = -1;
      if (canSwap && o_.think > 0) {
        if (openSince < 0) openSince = now;
        if (now - openSince < o_.think - 1e-6) {
          if (!Frame()) return report_;
          continue;
        }
      }
      if (canSwap) {
        openSince = -1;
        // Each stage's picture once the board has come to rest in it.
        if (o_.infinite && gm->lvlNo != shownStage) {
          // shownStage begins at 0, so the first stage gets its picture too.
          shownStage = gm->lvlNo;
          Shot("stage_" + Two(shownStage) + ".png");
        }
        if (!o_.swaps.empty()) {
          // Tested only while the board can take a swap, so the last swap's bursts have settled
          // before the run ends.
          if (nextSwap_ == o_.swaps.size()) {
            report_.ending = PlayReport::Ending::Swaps;
            break;
          }
          const BotMove& m = o_.swaps[nextSwap_];
          // The count of turns begun, taken before and after the drag, tells whether the game
          // accepted the swap. A swap refused during a shock keeps its index and is dragged again
          // on a later pass.
          const size_t begun = log_.Begun();
          if (!Drag(m)) return report_;
          if (log_.Begun() > begun) {
            ++nextSwap_;
            lastMove = rt_.clock.time;
          } else if (!gm->preShock) {
            // A shock refuses a touch now and then (the next one always
            // picks); anything else that refuses is the rules saying no.
            return Fail(PlayReport::Ending::Stuck, "swap " + std::to_string(nextSwap_ + 1) + " (" +
                                                       SwapText(m) + ") was refused");
          }
          continue;
        }
        // A caller's hook takes the place of the bot. When neither finds a move, the pass falls
        // through to a plain frame and asks again, until the stuck limit ends the run.
        const std::optional<BotMove> move =
            hooks_.choose ? hooks_.choose(*gm) : ChooseBotMove(o_.bot, *gm, &model_);
        if (move) {
          if (!Drag(*move)) return report_;
          lastMove = rt_.clock.time;
          continue;
        }
      }
      if (!Frame()) return report_;
    }
    if (GameManager* gm = Director()) Note(*gm);
    Shot("end.png");
    return report_;
  }

  GameManager* Director() const {
    // The screen is checked first because the name alone is not enough: the demo screen has a
    // "GameDirector" as well. The result is null once the game screen has been left.
    Object* d = rt_.screenName() == kGameScene ? rt_.Find("GameDirector") : nullptr;
    return d ? d->GetComponent<GameManager>() : nullptr;
  }

  void Note(const GameManager& gm) {
    report_.seconds = rt_.clock.time - start_;
    report_.frames = rt_.clock.frame - startFrame_;
    report_.level = gm.lvlNo;
    report_.moves = gm.counters.moves;
    report_.moveRemains = gm.counters.moveRemains;
    report_.statVitalPoint = gm.counters.statVitalPoint;
    report_.score = gm.counters.statScore;
    report_.result = ResultOf(gm);
    // The rating and bonus are taken over only for a won level; otherwise they are reported as 0.
    // An endless run is never reported as won.
    report_.won = !o_.infinite && gm.animStat == ANIM_STAT::LVLSUCCESS;
    report_.battery = report_.won ? gm.endRating : 0;
    report_.bonus = report_.won ? gm.endBonus : 0;
  }

  bool PopupWaiting(const GameManager& gm) const {
    return gm.infiniteMode && gm.inputStat != IN_STAT::BLOCK && rt_.Find("PopupMarathon");
  }

  // The board is open and at rest, as a player sees it before a swap.
  bool CanSwap(const GameManager& gm) const {
    // All of these must hold at once: input open, objects ready, no result yet, nothing left for
    // gravity to arrange, no popup, and the input reader waiting for a press. A drag begun earlier
    // could be ignored, and a listed swap would then be reported as refused.
    if (gm.inputStat != IN_STAT::READY || !gm.objReady || LevelOver(gm)) return false;
    // A swap that burst nothing leaves the turn state at SWAPPING, and the
    // board is open all the same.
    if (gm.animStat != ANIM_STAT::READY && gm.animStat != ANIM_STAT::LVLREADY &&
        gm.animStat != ANIM_STAT::SWAPPING)
      return false;
    if (!gm.gravity.mArrangeHash.empty() || (gm.infiniteMode && rt_.Find("PopupMarathon")))
      return false;
    return gm.puzzleInput && gm.puzzleInput->waiting;
  }

  // The one place where the driver advances the game. The log looks after every frame, which is
  // why its count of begun turns is up to date when Drag returns. On false, Fail has been called
  // and the caller only has to return report_.
  bool Frame() {
    if (Dev().QuitRequested()) {
      Fail(PlayReport::Ending::Closed, "the game quit");
      return false;
    }
    std::string why;
    if (!host_.RunFrame(&why)) {
      Fail(PlayReport::Ending::Closed, why);
      return false;
    }
    log_.Look(rt_);
    if (hooks_.afterFrame) hooks_.afterFrame(rt_);
    return true;
  }

  bool Tap(std::string_view name) {
    std::string why;
    const std::optional<Vec2> at = TapPoint(rt_, name, &why);
    // With no point to tap the call just lets a frame pass, and the main loop tries again if the
    // popup is still there.
    if (!at) return Frame();
    host_.PointerDown(*at);
    if (!Frame()) return false;
    host_.PointerUp(*at);
    // The second frame gives the game time to act on the release before the board is looked at
    // again.
    return Frame() && Frame();
  }

  // Press on the gem, drag towards the neighbour, let go: a frame each.
  bool Drag(const BotMove& m) {
    // Cell indices start at 0 and world positions at 1. For the cell (2, 3) the centre is (3, 4),
    // and a step of (1, 0) ends the drag at (3.45, 4), still inside the same cell.
    const Vec3 centre{float(m.x + 1), float(m.y + 1), 0};
    const Vec2 d = UT::StepOf(m.dir) * kDragCells;
    const Vec2 from = rt_.camera.WorldToScreenPoint(centre);
    const Vec2 to = rt_.camera.WorldToScreenPoint(centre + Vec3{d.x, d.y, 0});
    // Press, move and release each get a frame of their own, so that the input reader sees three
    // separate states.
    host_.PointerDown(from);
    if (!Frame()) return false;
    host_.PointerMove(to);
    if (!Frame()) return false;
    host_.PointerUp(to);
    return Frame();
  }

  void Shot(const std::string& file) {
    if (o_.shots.empty()) return;
    std::string why;
    const std::string path = (std::filesystem::path(o_.shots) / file).string();
    // A picture that cannot be written is logged and the game goes on; it does not change the
    // ending.
    if (!host_.Shot(path, &why)) Log::Error("<color=red>play: " + why + "</color>");
  }

  // Sets the ending in report_ and returns a copy. Play returns that copy, while Frame ignores it
  // and relies on the stored one.
  PlayReport Fail(PlayReport::Ending ending, std::string why) {
    report_.ending = ending;
    report_.why = std::move(why);
    return report_;
  }

  // Pads to two digits so that file names sort by stage: 3 gives "03", 12 gives "12", and 100
  // stays "100".
  static std::string Two(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
  }

  SessionHost& host_;
  Runtime& rt_;
  const PlayOptions& o_;
  const PlayHooks& hooks_;
  PlayReport report_;
  TurnLog log_;
  BotModel model_;  // the bot's trials, on one rules model for the whole game
  double start_ = 0;
  uint64_t startFrame_ = 0;
  // Index of the next listed swap; it moves on only when the game has begun a turn with the
  // current one.
  size_t nextSwap_ = 0;
  bool stopped_ = false;
};

// `level` holds the stage in an endless run, which is why the first line is worded in two ways.
void PrintReport(const PlayReport& r, std::ostream& out) {
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.1f", r.seconds);
  if (r.infinite)
    out << "stage " << r.level << ", " << r.moves << " moves, score " << r.score << '\n';
  else
    out << "level " << r.level << " " << (r.won ? "won" : "not won") << ", " << r.moves
        << " moves, score " << r.score << '\n';
  out << "record stored: " << (r.record ? "yes" : "no") << " (best " << r.bestBefore << " before, "
      << r.best << " now)\n";
  if (r.saved == PrefSaveState::kPending)
    out << "progress not in the store yet: kept beside it, written at the next start\n";
  out << "ended: " << EndingName(r.ending) << " after " << secs << " s of game time";
  if (!r.why.empty()) out << " (" << r.why << ")";
  out << '\n';
  int counted = 0;
  // A turn in the list need not be a counted one, so both numbers are printed.
  for (const TurnRecord& t : r.turns) counted += t.counted ? 1 : 0;
  out << "result: " << ResultName(r.result) << ", " << r.turns.size() << " turns (" << counted
      << " counted), " << r.frames << " frames\n";
}

PlayReport PlayHeadless(Runtime& rt, const PlayOptions& o) {
  HeadlessBackend backend(rt);
  // Set before the game runs, so that the headless audio can take its clip lengths from the
  // generated sounds.
  backend.audio().clipSeconds = art::ClipSeconds;
  HeadlessHost host(backend);
  return PlayWithBot(host, o);
}

// Returns nothing only when the window cannot be opened, with the reason already written to `err`.
std::optional<PlayReport> PlayInWindow(Runtime& rt, const PlayOptions& o, std::ostream& err) {
  // As the game itself does when it starts: the pictures and sounds are made
  // on a few helpers while the window opens and the bot plays, rather than
  // each on the game thread in the frame that first draws it (the endless
  // run's night sky, 10 ms, in the middle of a run).
  art::BackgroundGeneration art;
  std::string error;
  auto window = sdl::WindowServices::Open(rt, GameWindowOptions(), &error);
  if (!window) {
    err << "gemfall play: " << error << '\n';
    return std::nullopt;
  }
  // Watched by a player: told in the window when progress cannot be saved.
  SaveNoticeAction::Install(rt);
  WindowHost host(window->window(), rt);
  return PlayWithBot(host, o);
}

}  // namespace

// Keys depend on the game: an endless run has "stage" instead of "level" and lacks the fields from
// "won" to "ratingStored". "why" and "stateHash" appear only when they are filled, so a reader has
// to allow for their absence.
nlohmann::json ReportJson(const PlayReport& r, const PlayOptions& o) {
  nlohmann::json j;
  j["mode"] = r.infinite ? "infinite" : "level";
  j["seed"] = o.seed;
  j[r.infinite ? "stage" : "level"] = r.level;
  j["moves"] = r.moves;
  j["score"] = r.score;
  j["bestBefore"] = r.bestBefore;
  j["best"] = r.best;
  j["record"] = r.record;
  j["result"] = ResultName(r.result);
  if (!r.infinite) {
    j["won"] = r.won;
    j["moveRemains"] = r.moveRemains;
    j["statVitalPoint"] = r.statVitalPoint;
    j["battery"] = r.battery;
    j["bonus"] = r.bonus;
    j["ratingStored"] = r.ratingStored;
  }
  j["heartsAfter"] = r.heartsAfter;
  j["saved"] = SavedName(r.saved);
  j["ended"] = EndingName(r.ending);
  j["seconds"] = r.seconds;
  j["frames"] = r.frames;
  nlohmann::json turns = nlohmann::json::array();
  for (const TurnRecord& t : r.turns)
    turns.push_back({{"swap", SwapText(t.swap)},
                     {"counted", t.counted},
                     {"passes", t.passes},
                     {"points", t.points}});
  j["turns"] = std::move(turns);
  if (!r.why.empty()) j["why"] = r.why;
  if (!r.stateHash.empty()) j["stateHash"] = r.stateHash;
  return j;
}

// The names here and in the two functions below are part of the JSON report, so a changed word
// changes what its readers get. The "?" is reached only by a value outside the enum.
const char* SavedName(PrefSaveState s) {
  switch (s) {
    case PrefSaveState::kSaved:
      return "yes";
    case PrefSaveState::kPending:
      return "pending";
    case PrefSaveState::kUnsaved:
      return "no";
  }
  return "?";
}

const char* EndingName(PlayReport::Ending e) {
  switch (e) {
    case PlayReport::Ending::Over:
      return "over";
    case PlayReport::Ending::Time:
      return "time";
    case PlayReport::Ending::Stuck:
      return "stuck";
    case PlayReport::Ending::Closed:
      return "closed";
    case PlayReport::Ending::Swaps:
      return "swaps";
  }
  return "?";
}

const char* ResultName(PlayReport::Result r) {
  switch (r) {
    case PlayReport::Result::Won:
      return "won";
    case PlayReport::Result::Lost:
      return "lost";
    case PlayReport::Result::Unfinished:
      return "unfinished";
  }
  return "?";
}

PlayReport::Result ResultOf(const GameManager& gm) {
  if (gm.animStat == ANIM_STAT::LVLSUCCESS) return PlayReport::Result::Won;
  if (gm.animStat == ANIM_STAT::LVLFAIL) return PlayReport::Result::Lost;
  return PlayReport::Result::Unfinished;
}

// Takes every turn in order, counted or not. The result has the type of PlayOptions::swaps, which
// takes such a list in place of a bot.
std::vector<BotMove> SwapsOf(const PlayReport& r) {
  std::vector<BotMove> out;
  for (const TurnRecord& t : r.turns) out.push_back(t.swap);
  return out;
}

// The option callbacks keep a reference to `o` and run during parsing, so it has to live until the
// parse is done.
CLI::App* AddPlayCommand(CLI::App& app, PlayOptions& o) {
  CLI::App* play = app.add_subcommand("play", "Let a bot play: an endless run or one level");
  auto* inf = play->add_flag("--infinite", o.infinite, "An endless run, until the gauge runs out");
  auto* lvl = play->add_option("--level", o.level, "One scenario level (-1: the tutorial)");
  inf->excludes(lvl);
  auto* bot = play->add_option_function<std::string>(
                      "--bot",
                      [&o](const std::string& name) {
                        // The check below lets only the two names through, so whatever is not
                        // "first" is "greedy".
                        o.bot =
                            name == "first" ? PlayOptions::Bot::First : PlayOptions::Bot::Greedy;
                      },
                      "Who plays: greedy (the swap whose first pass scores most, the default) or "
                      "first (the first swap that bursts)")
                  ->check(CLI::IsMember({"first", "greedy"}));
  auto* swaps =
      play->add_option("--swaps", "Exactly these swaps instead of a bot: \"X,Y,DIR;X,Y,DIR;...\"")
          ->type_name("LIST")
          ->check(CLI::Validator(
              [&o](std::string& v) {
                // This validator also does the reading: ParseSwapList fills o.swaps, and the
                // option itself is bound to no variable.
                std::string why;
                return ParseSwapList(v, o.swaps, why) ? std::string() : why;
              },
              ""));
  bot->excludes(swaps);
  auto* seconds =
      play->add_option("--max-seconds", o.maxSeconds,
                       "Game seconds after which the bot stops swapping (default 600 for a "
                       "level, 1800 for an endless run)")
          ->check(CLI::Validator(
              [](std::string& v) {
                // Text that is no number is refused, and so are 0 and negative values.
                double s = 0;
                return CLI::detail::lexical_cast(v, s) && s > 0
                           ? std::string()
                           : "must be a number of seconds above 0";
              },
              "SECONDS"));
  play->add_option("--think", o.think,
                   "Game seconds the bot looks at the open board before each swap, as a "
                   "person would (default 0)")
      ->check(CLI::Range(0.0, 60.0));
  // Runs once the command's options have been read, so the count tells whether --max-seconds was
  // given. Only then can a level get 600 in place of the 1800 the field starts with. `seconds` is
  // copied into the lambda because the local pointer is gone by that time.
  play->callback([&o, seconds] {
    if (seconds->count() == 0 && o.level) o.maxSeconds = PlayOptions::kDefaultLevelSeconds;
  });
  play->add_flag("--json", o.json, "The report as one JSON object");
  play->add_flag("--window", o.window, "Play in the window, to watch");
  play->add_option("--shots", o.shots, "Folder for a picture at each stage, of a won level's celebration and at the end");
  return play;
}

std::optional<std::string> CheckPlayOptions(const PlayOptions& o) {
  // Returns the error text, or nothing when the options are good. Level 0 is refused like any
  // number outside 1 to kLevelCount, apart from the tutorial's.
  if (!o.infinite && !o.level) return "play: give --infinite or --level N";
  // Only these have a loader; the game itself would bring other numbers into
  // range, which is not what was asked for.
  if (o.level && *o.level != Tutor1::kLevelNo && (*o.level < 1 || *o.level > kLevelCount))
    return "play: --level: no level " + std::to_string(*o.level) + " (1 to " +
           std::to_string(kLevelCount) + ", or -1 for the tutorial)";
  return std::nullopt;
}

PlayReport PlayWithBot(SessionHost& host, const PlayOptions& options, const PlayHooks& hooks) {
  PlayReport report = BotDriver(host, options, hooks).Run();
  // The hash is taken from the runtime as the driver left it, before the stored values are read
  // into the report.
  report.stateHash = StateHash(host.runtime());
  FillStoredReport(Prefs(), report);
  return report;
}

int StoredScore(PrefStore& store, int level) {
  // A key that was never stored reads as 0, and a negative value in the store is raised to 0.
  return std::max(store.GetSavedInt(MapRecords::LevelKey(MapRecords::kPrefixScore, level), 0), 0);
}

int StoredBattery(PrefStore& store, int level) {
  // Held to the range 0 to kMaxBattery, so an odd value in the store cannot distort the comparison
  // with the rating after the game.
  return std::clamp(store.GetSavedInt(MapRecords::LevelKey(MapRecords::kPrefixBattery, level), 0),
                    0, MapRecords::kMaxBattery);
}

void FillStoredReport(PrefStore& store, PlayReport& r) {
  // What is in the store itself, not what the game still holds in memory
  // to be written.
  r.best = StoredScore(store, r.recordLevel);
  // Strictly greater: reaching the old best again is no record. This relies on bestBefore and
  // recordLevel having been set when the game began.
  r.record = r.best > r.bestBefore;
  r.ratingStored = StoredBattery(store, r.recordLevel) > r.ratingBefore;
  r.heartsAfter = std::max(store.GetSavedInt(ConfManager::kKeyHeart, 0), 0);
  r.saved = store.SaveState();
}

// The order matters throughout: the seed before anything draws a number, the store before the
// runtime, the recorder before play, and the flush before the final report. Prefs() points at a
// store owned here, so it is cleared on each way out before the store goes.
int RunPlayCommand(const PlayOptions& o, std::ostream& out, std::ostream& err) {
  if (!o.shots.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.shots, ec);
    // The error code form is used so that a failure ends in a message and status 1; a folder that
    // already exists is no error.
    if (ec) {
      err << "gemfall play: cannot make " << o.shots << ": " << ec.message() << '\n';
      return 1;
    }
  }
  // Seeded before the runtime is made, so the same seed starts the game from the same random
  // numbers.
  Rng().Seed(o.seed);
  std::unique_ptr<PrefStore> store = OpenGameStore(o.dataDir, true);
  SetPrefs(store.get());
  std::optional<PlayReport> report;
  bool recordFailed = false;
  // Kept past its scope when the process ends with the command.
  std::unique_ptr<Runtime> kept;
  {
    auto owned = std::make_unique<Runtime>();
    Runtime& rt = *owned;
    RegisterGameScene(rt);
    std::unique_ptr<SessionRecorder> recorder;
    if (!o.record.empty()) {
      std::string error;
      // Built before the game starts, so the header describes the store as it is before play can
      // change it.
      ReplayHeader header = SessionHeader(rt, o.seed, kGameScene, *store, ChoiceOf(o));
      header.limit = o.maxSeconds;
      recorder = SessionRecorder::Open(rt, o.record, header, &error);
      if (!recorder) {
        err << "gemfall play: " << error << '\n';
        SetPrefs(nullptr);
        return 1;
      }
    }
    if (o.window)
      report = PlayInWindow(rt, o, err);
    else
      report = PlayHeadless(rt, o);
    // Closed while the runtime still exists, and also when the window failed to open. A failure
    // here leaves the report to be printed but turns the exit status into 1.
    if (std::string error; recorder && !recorder->Close(&error)) {
      err << "gemfall play: " << error << '\n';
      recordFailed = true;
    }
    // Moving the runtime out keeps the closing brace from destroying it. With a window it is taken
    // down in the normal way.
    if (o.endProcessWhenDone && !o.window) kept = std::move(owned);
  }
  store->Flush();
  // PlayWithBot has filled these fields already, but before the flush; reading them again shows
  // what the store holds now.
  if (report) FillStoredReport(*store, *report);
  SetPrefs(nullptr);
  if (!report) return 1;
  if (o.json)
    out << ReportJson(*report, o).dump() << '\n';
  else
    PrintReport(*report, out);
  // Stuck and Closed give status 1. A lost level still counts as a proper ending and gives 0.
  const bool ok = report->ending == PlayReport::Ending::Over ||
                  report->ending == PlayReport::Ending::Time ||
                  report->ending == PlayReport::Ending::Swaps;
  const int status = ok && !recordFailed ? 0 : 1;
  if (kept) {
    // Everything the game stored is written and the store closed; what is
    // left is memory the system takes back whole.
    store.reset();
    // _Exit runs no destructors and flushes no streams, so each output has to be flushed by hand
    // first, or the end of the report could be lost.
    out.flush();
    err.flush();
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace gf
