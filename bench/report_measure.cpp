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
//   gemfall_measure startup GEMFALL RUNS     process start to first title frame
//   gemfall_measure idle GEMFALL SECONDS     CPU of the title and the map left alone
//   gemfall_measure rss SECONDS              peak resident set after play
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
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_services.h"
#include "platform/services.h"
#include "screens/map_scene.h"

extern char** environ;

namespace gf::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

std::string Fixed(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

void Row(const std::string& figure, const std::string& measured, const std::string& budget,
         std::optional<bool> met, const std::string& conditions) {
  std::cout << figure << '\t' << measured << '\t' << budget << '\t'
            << (met ? (*met ? "met" : "MISSED") : "-") << '\t' << conditions << std::endl;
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
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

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
    Row("headless speed, " + name, Fixed(speed, 0) + "x real time", ">= 3000x", speed >= 3000,
        "greedy bot, seeds 1-" + std::to_string(kSeeds) + ": " + Fixed(sum.simSeconds, 1) +
            " s simulated in " + Fixed(sum.wallSeconds * 1000, 1) + " ms (" +
            std::to_string(sum.frames) + " frames, " + std::to_string(sum.moves) + " moves, " +
            std::to_string(ended) + " of " + std::to_string(kSeeds) +
            " played to the result), screen loads included, art made " + "beforehand");
  }
  return 0;
}

// ---- frame times in a window ----------------------------------------------

struct FrameTimes {
  std::vector<double> workUs;  // every frame run
  int painted = 0;
};

FrameTimes ReadFrameTimes(const std::string& path, int64_t* firstPaintNs = nullptr) {
  FrameTimes t;
  std::ifstream in(path);
  long long end = 0;
  double us = 0;
  int painted = 0;
  while (in >> end >> us >> painted) {
    t.workUs.push_back(us);
    if (painted) {
      if (firstPaintNs && t.painted == 0) *firstPaintNs = end;
      ++t.painted;
    }
  }
  return t;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// Plays the game screen through a session host for a number of frames: an
// endless run with the greedy bot's swaps, started again when it ends.
void PlayGameFrames(SessionHost& host, int frames) {
  Runtime& rt = host.runtime();
  auto director = [&]() -> GameManager* {
    Object* d = rt.screenName() == kGameScene ? rt.Find("GameDirector") : nullptr;
    return d ? d->GetComponent<GameManager>() : nullptr;
  };
  auto load = [&] {
    GameStatics::lvlNo = 1;
    GameStatics::infiniteMode = true;
    GameStatics::showAd = false;
    rt.LoadScreenNow(kGameScene);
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
    Row("peak resident set after " + Fixed(seconds, 0) + " s of play", Fixed(mb, 1) + " MB",
        "<= 80 MB", mb <= 80,
        "VmHWM of an endless run in the window (greedy bot, seed 1, restarted when over), "
        "pictures and sounds made on the game's start-up helpers, software renderer without "
        "OpenGL presentation as the game sets it, video driver \"" +
            driver + "\", sound on SDL's dummy driver");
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
  Row("frame time, " + what + ", " + where,
      Fixed(median, 2) + " ms median, " + Fixed(p99, 2) + " ms p99",
      "p99 <= " + Fixed(budget, 0) + " ms", p99 <= budget,
      "540x960, software renderer, video driver \"" + driver + "\", " +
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

// ---- the real program ------------------------------------------------------

// `gemfall` started with args and a throwaway store, its windows drawn by
// SDL's software renderer, its sound on SDL's dummy driver.
pid_t Spawn(const std::string& gemfall, const std::vector<std::string>& args,
            const std::string& dataDir, const std::string& frameLog) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string s = *e;
    if (s.rfind("GEMFALL_", 0) == 0 || s.rfind("SDL_RENDER_DRIVER=", 0) == 0 ||
        s.rfind("SDL_AUDIODRIVER=", 0) == 0)
      continue;
    env.push_back(s);
  }
  env.push_back("GEMFALL_DATA_DIR=" + dataDir);
  env.push_back("SDL_RENDER_DRIVER=software");
  env.push_back("SDL_AUDIODRIVER=dummy");
  if (!frameLog.empty()) env.push_back("GEMFALL_FRAME_TIMES=" + frameLog);
  std::vector<std::string> argv{gemfall};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv, cenv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, gemfall.c_str(), &quiet, nullptr, cargv.data(), cenv.data());
  posix_spawn_file_actions_destroy(&quiet);
  return failed ? -1 : pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

int Startup(const std::string& gemfall, int runs) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    TempDir tmp;
    const std::string log = tmp.path() + "/frames.txt";
    const auto t0 = Clock::now();
    const int64_t t0ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count();
    const pid_t pid = Spawn(gemfall, {}, tmp.path(), log);
    if (pid < 0) {
      std::cerr << "gemfall_measure: cannot start " << gemfall << '\n';
      return 1;
    }
    int64_t first = 0;
    while (first == 0 && Clock::now() - t0 < std::chrono::seconds(10)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ReadFrameTimes(log, &first);
    }
    Stop(pid);
    if (first == 0) {
      std::cerr << "gemfall_measure: no title frame was presented within 10 s\n";
      return 1;
    }
    ms.push_back(static_cast<double>(first - t0ns) / 1e6);
  }
  const double median = Percentile(ms, 0.5);
  Row("start-up to the first title frame", Fixed(median, 0) + " ms median", "<= 250 ms",
      median <= 250,
      std::to_string(runs) + " starts of gemfall, " + Fixed(Percentile(ms, 0.0), 0) + "-" +
          Fixed(Percentile(ms, 1.0), 0) +
          " ms, process spawn to the end of the first SDL_RenderPresent, software renderer, "
          "a fresh store, sound on SDL's dummy driver");
  return 0;
}

// utime + stime of a process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // The command name may hold spaces; fields go on after its ')'.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

long StatusKb(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

int Idle(const std::string& gemfall, double seconds) {
  TempDir title, map;
  const pid_t pt = Spawn(gemfall, {"--scene", "TitleScene"}, title.path(), "");
  const pid_t pm = Spawn(gemfall, {"--scene", "MapScene"}, map.path(), "");
  // Past start-up and the screens' opening movements.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const long t0 = CpuTicks(pt), m0 = CpuTicks(pm);
  const auto w0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long t1 = CpuTicks(pt), m1 = CpuTicks(pm);
  const double wall = Seconds(Clock::now() - w0);
  const long peakKb[2] = {StatusKb(pt, "VmHWM"), StatusKb(pm, "VmHWM")};
  Stop(pt);
  Stop(pm);
  const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
  auto pct = [&](long a, long b) { return static_cast<double>(b - a) / hz / wall * 100; };
  if (t0 < 0 || t1 < 0 || m0 < 0 || m1 < 0) {
    std::cerr << "gemfall_measure: a screen's process ended early\n";
    return 1;
  }
  for (int i = 0; i < 2; ++i) {
    const double p = i == 0 ? pct(t0, t1) : pct(m0, m1);
    Row(std::string("idle CPU, ") + (i == 0 ? "title" : "map"), Fixed(p, 1) + " % of a core",
        "<= 3 %", p <= 3,
        "gemfall --scene " + std::string(i == 0 ? "TitleScene" : "MapScene") +
            " in a window, left alone; user+system time over " + Fixed(wall, 0) +
            " s after 3 s of start-up, software renderer; peak resident " +
            std::to_string(peakKb[i] / 1024) + " MB");
  }
  return 0;
}

int Usage() {
  std::cerr << "usage: gemfall_measure headless | window game|map SECONDS | growth MOVES |\n"
               "       startup GEMFALL RUNS | idle GEMFALL SECONDS | rss SECONDS\n";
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
  if (a.size() == 3 && a[0] == "startup") return Startup(a[1], std::stoi(a[2]));
  if (a.size() == 3 && a[0] == "idle") return Idle(a[1], std::stod(a[2]));
  if (a.size() == 2 && a[0] == "rss") return Window("game", std::stod(a[1]), true);
  return Usage();
}
