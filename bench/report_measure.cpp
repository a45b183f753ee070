// The measuring half of bench/report: each command takes one group of the
// report's figures and prints them as rows of tab-separated fields
//
//   figure <TAB> measured <TAB> budget <TAB> met|missed|- <TAB> conditions
//
// which the script gathers into its one table.
//
//   gemfall_measure headless                 headless speed, bot, fixed seeds
//   gemfall_measure window game|map SECONDS  frame times in a window
//   gemfall_measure growth MOVES             memory over an endless bot run
//   gemfall_measure rss SECONDS              peak resident set after play
// and, from the program itself as the player starts it (program_measure.cpp):
//   gemfall_measure startup GEMFALL RUNS RENDERER     process start to first title frame
//   gemfall_measure idle GEMFALL SECONDS RENDERER     CPU of the title and the map left
//                                                     alone, the title's resident set
//   gemfall_measure frames GEMFALL SECONDS RENDERER [W H]  frame times of the bot's
//                                                     endless run in the window
//   gemfall_measure commands GEMFALL                  headless commands as processes
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/art_media.h"
#include "app/session.h"
#include "app/session_hosts.h"
#include "app/tap_point.h"
#include "art/picture.h"
#include "bench/headless_game.h"
#include "bench/measure_util.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_services.h"
#include "platform/services.h"
#include "screens/map_scene.h"

extern char** environ;

namespace gf::bench {
namespace {

// ---- headless speed -------------------------------------------------------

// The bot's loop of `gemfall play` on a headless game, until the level ends
// (or the run, in endless play) or maxSeconds of game time have passed.
struct BotRun {
  double simSeconds = 0;
  double wallSeconds = 0;
  int moves = 0;
  uint64_t frames = 0;
  bool ended = false;
};

BotRun RunBot(HeadlessGame& game, double maxSeconds) {
  BotRun r;
  const double start = game.rt.clock.time;
  const uint64_t firstFrame = game.rt.clock.frame;
  const auto wall = Clock::now();
  while (game.rt.clock.time - start < maxSeconds) {
    if (game.LevelOver()) {
      r.ended = true;
      break;
    }
    if (game.PopupWaiting()) {
      game.TapPopup();
      continue;
    }
    if (game.CanSwap() && game.SwapBest()) {
      ++r.moves;
      continue;
    }
    game.backend.Frame();
  }
  r.wallSeconds = Seconds(Clock::now() - wall);
  r.simSeconds = game.rt.clock.time - start;
  r.frames = game.rt.clock.frame - firstFrame;
  return r;
}

int Headless() {
  // Pictures and sounds are made before the clock starts: the game makes
  // them once per process, and a bot runs many levels in one.
  art::GenerateAll();
  struct Case {
    int level;
    bool infinite;
  };
  const Case cases[] = {{1, false}, {50, false}, {100, false}, {150, false}, {1, true}};
  constexpr uint64_t kSeeds = 3;
  for (const Case& c : cases) {
    BotRun sum;
    int ended = 0;
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
      HeadlessGame game(c.level, c.infinite, seed);
      const BotRun r = RunBot(game, c.infinite ? 600 : 1800);
      sum.simSeconds += r.simSeconds;
      sum.wallSeconds += r.wallSeconds;
      sum.frames += r.frames;
      sum.moves += r.moves;
      ended += r.ended ? 1 : 0;
    }
    const double speed = sum.simSeconds / sum.wallSeconds;
    const std::string name =
        c.infinite ? std::string("endless run") : "level " + std::to_string(c.level);
    Row("headless speed, " + name + " (internal loop)", Fixed(speed, 0) + "x real time", ">= 3000x", speed >= 3000,
        "greedy bot, seeds 1-" + std::to_string(kSeeds) + ": " + Fixed(sum.simSeconds, 1) +
            " s simulated in " + Fixed(sum.wallSeconds * 1000, 1) + " ms (" +
            std::to_string(sum.frames) + " frames, " + std::to_string(sum.moves) + " moves, " +
            std::to_string(ended) + " of " + std::to_string(kSeeds) +
            " played to the result), screen loads included, art made " + "beforehand");
  }
  return 0;
}

// ---- frame times in a window ----------------------------------------------

// Plays the game screen through a session host for a number of frames: an
// endless run with the greedy bot's swaps, started again when it ends.
void PlayGameFrames(SessionHost& host, int frames) {
  Runtime& rt = host.runtime();
  auto director = [&]() -> GameManager* {
    Object* d = rt.screenName() == kGameScene ? rt.Find("GameDirector") : nullptr;
    return d ? d->GetComponent<GameManager>() : nullptr;
  };
  auto load = [&] {
    LoadGameScreenNow(rt, GameChoice::Endless());
  };
  Rng().Seed(1);
  load();
  std::string why;
  for (int f = 0; f < frames;) {
    GameManager* g = director();
    if (!g || g->animStat == ANIM_STAT::LVLSUCCESS || g->animStat == ANIM_STAT::LVLFAIL) {
      load();
      continue;
    }
    if (g->inputStat != IN_STAT::BLOCK && rt.Find("PopupMarathon")) {
      if (const auto at = TapPoint(rt, "PopupMarathon", &why)) {
        host.PointerDown(*at);
        host.RunFrame(&why);
        host.PointerUp(*at);
        f += 1;
      }
    } else if (g->inputStat == IN_STAT::READY && g->objReady &&
               (g->animStat == ANIM_STAT::READY || g->animStat == ANIM_STAT::LVLREADY ||
                g->animStat == ANIM_STAT::SWAPPING) &&
               g->gravity.mArrangeHash.empty() && g->puzzleInput && g->puzzleInput->waiting) {
      if (const std::optional<BotMove> m = PickBotMove(g->board)) {
        const Vec3 c{float(m->x + 1), float(m->y + 1), 0};
        const Vec3 to{float(TargetX(*m) + 1) * 0.45f + c.x * 0.55f,
                      float(TargetY(*m) + 1) * 0.45f + c.y * 0.55f, 0};
        host.PointerDown(rt.camera.WorldToScreenPoint(c));
        host.RunFrame(&why);
        host.PointerMove(rt.camera.WorldToScreenPoint(to));
        host.RunFrame(&why);
        host.PointerUp(rt.camera.WorldToScreenPoint(to));
        f += 2;
      }
    }
    if (!host.RunFrame(&why)) return;
    ++f;
  }
}

// Flings the map's level column up and down: a quick drag of 300 pixels in
// three frames, then a second and a half for the column to glide and stop.
void FlingMapFrames(SessionHost& host, int frames) {
  Runtime& rt = host.runtime();
  rt.LoadScreenNow("MapScene");
  std::string why;
  int f = 0;
  auto frame = [&] {
    ++f;
    return host.RunFrame(&why);
  };
  for (int i = 0; i < 30 && frame(); ++i) {
  }
  const float x = static_cast<float>(rt.camera.pixelWidth) / 2;
  for (int fling = 0; f < frames; ++fling) {
    // Four flings up the column, then four back down.
    const float dir = (fling / 4) % 2 == 0 ? 1.0f : -1.0f;
    const float y0 = static_cast<float>(rt.camera.pixelHeight) / 2 - dir * 150;
    host.PointerDown({x, y0});
    if (!frame()) return;
    for (int s = 1; s <= 3; ++s) {
      host.PointerMove({x, y0 + dir * 100.0f * static_cast<float>(s)});
      if (!frame()) return;
    }
    host.PointerUp({x, y0 + dir * 300});
    for (int i = 0; i < 45 && f < frames; ++i)
      if (!frame()) return;
  }
}

long StatusKb(pid_t pid, const std::string& key);

// Frame times of a session in the window, or (memoryOnly) the peak resident
// set after it. For frame times every picture and sound is made beforehand;
// for memory they are made as the game makes them, on its start-up helpers
// while the window opens.
int Window(const std::string& screen, double seconds, bool memoryOnly = false) {
  TempDir tmp;
  const std::string log = tmp.path() + "/frames.txt";
  if (!memoryOnly) setenv("GEMFALL_FRAME_TIMES", log.c_str(), 1);
  MemoryPrefStore prefs;
  SetPrefs(&prefs);
  // For frame times made beforehand, so that no frame pays for a picture's
  // first use; for memory made as the game makes them.
  std::optional<art::BackgroundGeneration> generation;
  if (memoryOnly)
    generation.emplace();
  else
    art::GenerateAll();
  std::string error;
  sdl::WindowOptions wo = GameWindowOptions();
  wo.allowHeadlessDriver = true;
  std::string driver, renderer;
  {
    Runtime rt;
    RegisterGameScene(rt);
    RegisterMapScene(rt);
    auto window = sdl::WindowServices::Open(rt, wo, &error);
    if (!window) {
      std::cerr << "gemfall_measure: " << error << '\n';
      return 1;
    }
    driver = window->window().videoDriver();
    renderer = window->window().RendererText();
    WindowHost host(window->window(), rt);
    const int frames = FramesFor(seconds);
    if (screen == "map")
      FlingMapFrames(host, frames);
    else
      PlayGameFrames(host, frames);
  }
  SetPrefs(nullptr);
  if (memoryOnly) {
    const double mb = static_cast<double>(StatusKb(getpid(), "VmHWM")) / 1024;
    Row("peak resident set after " + Fixed(seconds, 0) + " s of play (internal loop)",
        Fixed(mb, 1) + " MB", "<= 80 MB", mb <= 80,
        "VmHWM of an endless run in the window (greedy bot, seed 1, restarted when over), "
        "pictures and sounds made on the game's start-up helpers, " +
            renderer + ", video driver \"" + driver + "\"");
    return 0;
  }
  const FrameTimes t = ReadFrameTimes(log);
  if (t.workUs.empty()) {
    std::cerr << "gemfall_measure: no frame times were written\n";
    return 1;
  }
  const double median = Percentile(t.workUs, 0.5) / 1000, p99 = Percentile(t.workUs, 0.99) / 1000;
  const double budget = driver == "dummy" ? 2 : 6;
  const std::string what = screen == "map" ? "map while flinging" : "game, cascades";
  const std::string where = driver == "dummy" ? "dummy driver" : "Xvfb";
  Row("frame time, " + what + ", " + where + " (internal loop)",
      Fixed(median, 2) + " ms median, " + Fixed(p99, 2) + " ms p99",
      "p99 <= " + Fixed(budget, 0) + " ms", p99 <= budget,
      "540x960, " + renderer + ", video driver \"" + driver + "\", " +
          std::to_string(t.workUs.size()) + " frames (" + std::to_string(t.painted) +
          " painted), input+update+render+present, max " +
          Fixed(Percentile(t.workUs, 1.0) / 1000, 2) + " ms; " +
          (screen == "map" ? "8 flings up and down the level column, repeated"
                           : "endless run, greedy bot, seed 1, restarted when over"));
  return 0;
}

// ---- memory over an endless run -------------------------------------------

long ResidentKb() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

int Growth(int moves) {
  art::GenerateAll();
  HeadlessGame game(1, true, 1);
  int done = 0, runs = 1;
  long rss100 = 0;
  size_t heap100 = 0;
  const auto wall = Clock::now();
  // The headless backend writes down every sound played, for tests to
  // read; a bot's long run has to forget them or they pile up. What they
  // came to is reported on its own.
  size_t records = 0;
  while (done < moves) {
    if (game.LevelOver()) {
      records += game.backend.audio().plays().size();
      game.backend.audio().ClearRecords();
      game.Load(1, true, static_cast<uint64_t>(++runs));
      continue;
    }
    const BotRun r = RunBot(game, 1e9);
    (void)r;
    done += r.moves;
    if (rss100 == 0 && done >= 100) {
      rss100 = ResidentKb();
      heap100 = HeapInUse();
    }
  }
  // Back on a fresh screen, as after the first hundred moves' run ended.
  const long rssEnd = ResidentKb();
  const size_t heapEnd = HeapInUse();
  const double growthMb = static_cast<double>(rssEnd - rss100) / 1024;
  const double heapMb = (static_cast<double>(heapEnd) - static_cast<double>(heap100)) / 1048576;
  Row("memory growth, endless run",
      Fixed(growthMb, 2) + " MB resident, " + Fixed(heapMb, 3) + " MB heap", "<= 1 MB",
      growthMb <= 1 && heapMb <= 1,
      "headless, greedy bot, seed 1: " + std::to_string(done) + " moves in " +
          std::to_string(runs) + " runs (GameScene loaded again when a run ends) vs after " +
          "the run that passed 100 moves; resident " + std::to_string(rss100 / 1024) + " -> " +
          std::to_string(rssEnd / 1024) + " MB; the backend's record of sounds played, " +
          "cleared at each run's end, held " + std::to_string(records) + " plays (" +
          Fixed(static_cast<double>(records * sizeof(HeadlessAudio::PlayRecord)) / 1048576, 1) +
          " MB and more for long clip names) over the whole run; " +
          Fixed(Seconds(Clock::now() - wall), 0) + " s wall");
  return 0;
}

// VmHWM and the like of a process, in kB.
long StatusKb(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

int Usage() {
  std::cerr << "usage: gemfall_measure headless | window game|map SECONDS | growth MOVES |\n"
               "       rss SECONDS | startup GEMFALL RUNS RENDERER |\n"
               "       idle GEMFALL SECONDS RENDERER | frames GEMFALL SECONDS RENDERER [W H] |\n"
               "       commands GEMFALL\n"
               "RENDERER: default (as ./run starts it), software or gpu\n";
  return 2;
}

}  // namespace
}  // namespace gf::bench

int main(int argc, char** argv) {
  using namespace gf::bench;
  gf::Log::SetEnabled(false);
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 1 && a[0] == "headless") return Headless();
  if (a.size() == 3 && a[0] == "window") return Window(a[1], std::stod(a[2]));
  if (a.size() == 2 && a[0] == "growth") return Growth(std::stoi(a[1]));
  if (a.size() == 4 && a[0] == "startup") return Startup(a[1], std::stoi(a[2]), a[3]);
  if (a.size() == 4 && a[0] == "idle") return Idle(a[1], std::stod(a[2]), a[3]);
  if ((a.size() == 4 || a.size() == 6) && a[0] == "frames")
    return ProgramFrames(a[1], std::stod(a[2]), a[3], a.size() == 6 ? std::stoi(a[4]) : 0,
                         a.size() == 6 ? std::stoi(a[5]) : 0);
  if (a.size() == 2 && a[0] == "commands") return Commands(a[1]);
  if (a.size() == 2 && a[0] == "rss") return Window("game", std::stod(a[1]), true);
  return Usage();
}
