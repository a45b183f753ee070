// The figures of bench/report taken from `gemfall` itself, started as a
// player or a designer starts it: the program as `./run` leaves it, no
// renderer, video or sound variable set (SDL_* and GEMFALL_* are taken out of
// the environment), only a throwaway store. A forced renderer is asked for
// with the program's own --renderer, and every row names what drew it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "bench/measure_util.h"

// POSIX leaves it to the program to declare this; Spawn filters a copy of it for the child.
extern char** environ;

namespace gf::bench {
namespace {

// How one child is started. An empty dataDir or frameLog leaves its variable unset, and output
// goes to /dev/null unless a caller names a file it wants to read back.
struct Launch {
  std::vector<std::string> args;
  std::string renderer = "default";
  std::string dataDir;
  std::string frameLog;
  std::string out = "/dev/null";  // stdout
  std::string err = "/dev/null";  // stderr
};

// Starts the program without waiting and returns its pid, or -1 when the spawn fails. The caller
// must reap the child, through Stop or waitpid. With `search` the program is looked up on PATH, as
// xdotool is; otherwise `program` is used as a path.
pid_t Spawn(const std::string& program, const Launch& l, bool search = false) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string s = *e;
    if (s.rfind("GEMFALL_", 0) == 0 || s.rfind("SDL_", 0) == 0) continue;
    env.push_back(s);
  }
  // Added after the filter above, which would otherwise drop these GEMFALL_ variables too.
  if (!l.dataDir.empty()) env.push_back("GEMFALL_DATA_DIR=" + l.dataDir);
  if (!l.frameLog.empty()) env.push_back("GEMFALL_FRAME_TIMES=" + l.frameLog);
  std::vector<std::string> argv{program};
  // The option goes in front of l.args, so it comes before a subcommand: gemfall --renderer
  // software play --infinite.
  if (l.renderer != "default") {
    argv.push_back("--renderer");
    argv.push_back(l.renderer);
  }
  argv.insert(argv.end(), l.args.begin(), l.args.end());
  // These arrays point into the strings of argv and env, which must not change or go away before
  // the spawn. Both lists end in a null pointer, as exec expects.
  std::vector<char*> cargv, cenv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // O_TRUNC empties the file at each start, so runs that share an output path leave only the last
  // one's text.
  posix_spawn_file_actions_addopen(&files, 1, l.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, l.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int failed = search ? posix_spawnp(&pid, program.c_str(), &files, nullptr, cargv.data(),
                                           cenv.data())
                            : posix_spawn(&pid, program.c_str(), &files, nullptr, cargv.data(),
                                          cenv.data());
  posix_spawn_file_actions_destroy(&files);
  // posix_spawn returns an error number rather than -1, so anything but zero becomes -1 here.
  return failed ? -1 : pid;
}

// Ends a child and reaps it: SIGTERM first, about a second (50 waits of 20 ms) to leave by itself,
// then SIGKILL. On return the child is gone, so callers can read its whole frame log.
void Stop(pid_t pid) {
  // A failed Spawn gives -1, and kill(-1) would signal every process the user may signal.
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

// Start to exit, in seconds; negative when it could not be started or failed.
double TimeProcess(const std::string& program, const Launch& l) {
  // Taken before Spawn, so the cost of creating the process is part of the figure.
  const auto t0 = Clock::now();
  const pid_t pid = Spawn(program, l);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double s = Seconds(Clock::now() - t0);
  // A child ended by a signal or with a non-zero status gives -1, so callers must check the sign
  // before they compare the time with a budget.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

// The whole file as text; empty when it cannot be opened, which RendererOf relies on while the log
// does not exist yet.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// utime + stime of a process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // The command name may hold spaces; fields go on after its ')'.
  const size_t close = line.rfind(')');
  // A process that is gone, or a pid of -1 from a failed Spawn, has no stat file: the line stays
  // empty and the answer is -1.
  if (close == std::string::npos) return -1;
  // Skips the bracket and the space after it, so the first word read is field 3. That is why the
  // count below starts at 3 and reaches utime at 14 and stime at 15.
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// The number after "key:" in the process's status file, or -1 when the file or the key is not
// there. stol passes over the blanks in front and stops at the unit, so "VmRSS:   51200 kB" gives
// 51200.
long StatusField(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

// What drew the window and why, as the program's --log says: e.g.
// `software (SDL "software"): no graphics device, video driver "x11"`.
std::string RendererOf(const std::string& gemfall, const std::string& renderer) {
  // A separate start, apart from the measured ones, so that --log and the reading of its output do
  // not weigh on their figures.
  TempDir tmp;
  Launch l;
  l.renderer = renderer;
  l.dataDir = tmp.path();
  l.err = tmp.path() + "/log.txt";
  l.args = {"--log", "--scene", "TitleScene"};
  const pid_t pid = Spawn(gemfall, l);
  std::string found;
  // Reads the whole log again every 50 ms for up to about 5 s, and stops as soon as the line is
  // found.
  for (int i = 0; i < 100 && found.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::istringstream log(Slurp(l.err));
    for (std::string line; std::getline(log, line);) {
      const size_t at = line.find("window on \"");
      if (at == std::string::npos) continue;
      // 11 is the length of `window on "`, so the search starts inside the quotes. The video
      // driver is the text up to the closing quote; the renderer's description begins three
      // characters from that quote. The size check keeps substr within the line.
      const size_t close = line.find('"', at + 11);
      if (close == std::string::npos || line.size() < close + 3) continue;
      found = line.substr(close + 3) + ", video driver \"" + line.substr(at + 11, close - at - 11) +
              "\"";
      break;
    }
  }
  Stop(pid);
  return found.empty() ? "renderer not told" : found;
}

// The words for the conditions column that say how the renderer was chosen.
std::string Asked(const std::string& renderer) {
  return renderer == "default" ? "as started by ./run (nothing asked)"
                               : "--renderer " + renderer;
}

}  // namespace

// Median time from just before the spawn to the first painted frame, over `runs` starts, each with
// its own empty store. Returns 1 only when a start fails or paints nothing in time; a missed
// budget is told in the row and still returns 0.
int Startup(const std::string& gemfall, int runs, const std::string& renderer) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    TempDir tmp;
    Launch l;
    l.renderer = renderer;
    l.dataDir = tmp.path();
    l.frameLog = tmp.path() + "/frames.txt";
    const auto t0 = Clock::now();
    // The child stamps its frames with the same steady clock, which on Linux is shared between
    // processes, so the two times can be subtracted.
    const int64_t t0ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count();
    const pid_t pid = Spawn(gemfall, l);
    if (pid < 0) {
      std::cerr << "gemfall_measure: cannot start " << gemfall << '\n';
      return 1;
    }
    int64_t first = 0;
    // The 2 ms poll only decides when to stop waiting. The figure comes from the time stamp in the
    // log, so the poll's delay does not add to it.
    while (first == 0 && Clock::now() - t0 < std::chrono::seconds(10)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ReadFrameTimes(l.frameLog, &first);
    }
    Stop(pid);
    if (first == 0) {
      std::cerr << "gemfall_measure: no title frame was presented within 10 s\n";
      return 1;
    }
    // Nanoseconds to milliseconds: a first frame 180000000 ns after t0 counts as 180 ms.
    ms.push_back(static_cast<double>(first - t0ns) / 1e6);
  }
  const double median = Percentile(ms, 0.5);
  Row("start-up to the first title frame, " + renderer, Fixed(median, 0) + " ms median",
      "<= 250 ms", median <= 250,
      std::to_string(runs) + " starts of gemfall " + Asked(renderer) + ", " +
          Fixed(Percentile(ms, 0.0), 0) + "-" + Fixed(Percentile(ms, 1.0), 0) +
          " ms, process spawn to the end of the first frame's presentation, a fresh store; " +
          RendererOf(gemfall, renderer));
  return 0;
}

// Runs the title and the map side by side, each on its own store, and takes their CPU time over
// the same stretch of `seconds`. Memory is reported for the title alone.
int Idle(const std::string& gemfall, double seconds, const std::string& renderer) {
  TempDir title, map;
  Launch lt, lm;
  lt.renderer = lm.renderer = renderer;
  lt.dataDir = title.path();
  lm.dataDir = map.path();
  lt.args = {"--scene", "TitleScene"};
  lm.args = {"--scene", "MapScene"};
  const pid_t pt = Spawn(gemfall, lt), pm = Spawn(gemfall, lm);
  // Past start-up and the screens' opening movements.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const long t0 = CpuTicks(pt), m0 = CpuTicks(pm);
  const auto w0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long t1 = CpuTicks(pt), m1 = CpuTicks(pm);
  // The time really passed, since a sleep may run over; the percentage is divided by this and not
  // by `seconds`.
  const double wall = Seconds(Clock::now() - w0);
  // Read before Stop, because the /proc entries vanish with the processes.
  const long rssKb = StatusField(pt, "VmRSS"), peakKb = StatusField(pt, "VmHWM");
  const long threads[2] = {StatusField(pt, "Threads"), StatusField(pm, "Threads")};
  Stop(pt);
  Stop(pm);
  // CpuTicks gives -1 for a screen that could not be started as well.
  if (t0 < 0 || t1 < 0 || m0 < 0 || m1 < 0) {
    std::cerr << "gemfall_measure: a screen's process ended early\n";
    return 1;
  }
  const std::string drawn = RendererOf(gemfall, renderer);
  const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
  // Ticks to seconds, then to a share of one core: with 100 ticks a second, 30 ticks over 10 s are
  // 0.3 s, or 3 %.
  auto pct = [&](long a, long b) { return static_cast<double>(b - a) / hz / wall * 100; };
  for (int i = 0; i < 2; ++i) {
    const double p = i == 0 ? pct(t0, t1) : pct(m0, m1);
    const std::string screen = i == 0 ? "title" : "map";
    Row("idle CPU, " + screen + ", " + renderer, Fixed(p, 1) + " % of a core", "<= 3 %", p <= 3,
        "gemfall --scene " + std::string(i == 0 ? "TitleScene" : "MapScene") + " " +
            Asked(renderer) + ", 540x960 window, left alone; user+system time over " +
            Fixed(wall, 0) + " s after 3 s of start-up; " + std::to_string(threads[i]) +
            " threads; " + drawn);
  }
  const double mb = static_cast<double>(rssKb) / 1024;
  Row("resident memory, title at " + Fixed(3 + seconds, 0) + " s, " + renderer,
      Fixed(mb, 1) + " MB", "<= 80 MB", mb <= 80,
      "VmRSS of gemfall --scene TitleScene " + Asked(renderer) + " (peak " +
          Fixed(static_cast<double>(peakKb) / 1024, 1) + " MB); " + drawn);
  return 0;
}

// Lets the bot play in a real window and judges the frame times the program logged. A width above
// 0 has the window resized to width x height first; with 0 it stays as it opened. Returns 1 when
// there are too few frames to judge, 0 otherwise, even on a missed budget.
int ProgramFrames(const std::string& gemfall, double seconds, const std::string& renderer,
                  int width, int height) {
  TempDir tmp;
  Launch l;
  l.renderer = renderer;
  l.dataDir = tmp.path();
  l.frameLog = tmp.path() + "/frames.txt";
  l.args = {"play", "--infinite", "--bot", "greedy", "--window", "--max-seconds", "100000"};
  const pid_t pid = Spawn(gemfall, l);
  if (pid < 0) return 1;
  int64_t first = 0;
  // Waits up to about 10 s for the first picture, so that the window is there before xdotool looks
  // for it.
  for (int i = 0; i < 500 && first == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ReadFrameTimes(l.frameLog, &first);
  }
  std::string where = "540x960 window", opened = "540x960";
  if (width > 0) {
    // The screen's size at its corner: what full screen draws and shows,
    // without a window manager to ask for it (Xvfb has none).
    Launch x;
    x.args = {"search", "--sync", "--onlyvisible", "--name", "Gemfall", "windowmove", "0", "0",
              "windowsize", std::to_string(width), std::to_string(height)};
    // If xdotool cannot be started the window keeps its size, and the search for a frame of the
    // new size below ends the measurement with an error.
    const pid_t xp = Spawn("xdotool", x, true);
    int status = 0;
    if (xp > 0) waitpid(xp, &status, 0);
    where = std::to_string(width) + "x" + std::to_string(height) + " window filling the screen";
  }
  // The extra second makes up for the opening second left out when the window is not resized.
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds + 1));
  Stop(pid);
  const FrameTimes t = ReadFrameTimes(l.frameLog);
  // Counted: a grown window's frames after the first it painted at its new
  // size (that one converts every picture and touches new buffers, and may
  // be slow); a window left as it opened, its frames from a second after its
  // first picture (the screen's opening).
  size_t from = 0;
  std::string counted;
  if (width > 0) {
    // Frames painted at the old size, before the resize took effect, are passed over here.
    while (from < t.workUs.size() &&
           !(t.paintedAt[from] && t.width[from] == width && t.height[from] == height))
      ++from;
    if (from == t.workUs.size()) {
      std::cerr << "gemfall_measure: no frame was painted at " << width << "x" << height << '\n';
      return 1;
    }
    counted = "every frame after the first painted at " + std::to_string(width) + "x" +
              std::to_string(height) + " (that one " + Fixed(t.workUs[from] / 1000, 1) +
              " ms, not counted)";
    // Steps past the converting frame, whose time is only quoted in the conditions.
    ++from;
  } else {
    while (from < t.workUs.size() && !t.paintedAt[from]) ++from;
    if (from < t.workUs.size()) {
      opened = std::to_string(t.width[from]) + "x" + std::to_string(t.height[from]);
      where = "window as it opened, " + opened + " pixels";
    }
    // endNs is in nanoseconds, so this adds one second. With no painted frame `from` is already at
    // the end, and the count check below reports it.
    const int64_t settled = from < t.endNs.size() ? t.endNs[from] + 1000000000 : 0;
    while (from < t.workUs.size() && t.endNs[from] < settled) ++from;
    counted = "frames from 1 s after the first picture";
  }
  // At least two counted frames are needed: of 10 frames, from = 8 passes and from = 9 does not.
  if (t.workUs.size() <= from + 1) {
    std::cerr << "gemfall_measure: too few frames were written\n";
    return 1;
  }
  const std::vector<double> v(t.workUs.begin() + static_cast<ptrdiff_t>(from), t.workUs.end());
  // When the slow ones came, in ms after the first counted frame.
  std::string slow;
  // Work is logged in microseconds, so 33000 is 33 ms. The list reads like " (41.2 ms at +850 ms,
  // 36.0 ms at +2100 ms)" and stays empty when no frame was slow.
  for (size_t i = from; i < t.workUs.size(); ++i)
    if (t.workUs[i] > 33000)
      slow += (slow.empty() ? " (" : ", ") + Fixed(t.workUs[i] / 1000, 1) + " ms at +" +
              Fixed(static_cast<double>(t.endNs[i] - t.endNs[from]) / 1e6, 0) + " ms";
  if (!slow.empty()) slow += ")";
  const double median = Percentile(v, 0.5) / 1000, p99 = Percentile(v, 0.99) / 1000,
               most = Percentile(v, 1.0) / 1000;
  const int over = static_cast<int>(std::count_if(v.begin(), v.end(), [](double us) {
    return us > 33000;
  }));
  const bool big = width >= 3840;
  // The budget goes by width: 25 ms from 3840 up, 8 ms from 1920 up, and 6 ms below that, which
  // includes a window left as it opened (width 0).
  const double budget = width >= 3840 ? 25 : width >= 1920 ? 8 : 6;
  // p99 alone can hide a single stall: of 150 frames it takes the 149th in order, so one very slow
  // frame does not move it. At 3840 and wider such a frame misses the budget by itself.
  const bool met = p99 <= budget && (!big || over == 0);
  Row("frame time, game, " + (width > 0 ? std::to_string(width) + "x" + std::to_string(height)
                                        : opened) +
          ", " + renderer,
      Fixed(median, 2) + " ms median, " + Fixed(p99, 2) + " ms p99, max " + Fixed(most, 1) +
          " ms, " + std::to_string(over) + " over 33 ms",
      "p99 <= " + Fixed(budget, 0) + " ms" + (big ? ", none over 33 ms" : ""), met,
      "gemfall play --infinite --bot greedy --window " + Asked(renderer) + ", " + where + ", " +
          std::to_string(v.size()) + " frames: " + counted + "; input+update+render+present" +
          slow + "; " + RendererOf(gemfall, renderer));
  return 0;
}

// Times whole headless runs: single levels against the game time they simulate, then the
// simulation of all levels, then its gain from several processes. Failed runs show up as missed
// rows; the return value is 0 regardless.
int Commands(const std::string& gemfall) {
  TempDir tmp;
  for (int level : {1, 50, 100, 150}) {
    std::vector<double> walls;
    double simulated = 0;
    Launch l;
    l.args = {"play", "--level", std::to_string(level), "--bot", "greedy", "--json"};
    l.out = tmp.path() + "/play.json";
    // The runs go one after another and share one output file, so the JSON read below is the last
    // run's.
    for (int i = 0; i < 5; ++i) walls.push_back(TimeProcess(gemfall, l));
    try {
      simulated = nlohmann::json::parse(Slurp(l.out)).at("seconds").get<double>();
    } catch (const nlohmann::json::exception&) {
      // Missing or unreadable JSON counts as no game time, which makes the speed 0 and the row
      // MISSED.
      simulated = 0;
    }
    const double wall = Percentile(walls, 0.5);
    // Game seconds per real second: 120 s of game in 0.03 s is 4000x. The check keeps a failed
    // run's -1 out of the division.
    const double speed = wall > 0 ? simulated / wall : 0;
    Row("headless speed, gemfall play --level " + std::to_string(level),
        Fixed(speed, 0) + "x real time", ">= 3000x", speed >= 3000,
        "gemfall play --level " + std::to_string(level) +
            " --bot greedy --json as a whole process, start to exit, median of 5: " +
            Fixed(simulated, 1) + " s of game in " + Fixed(wall * 1000, 1) + " ms (" +
            Fixed(Percentile(walls, 0) * 1000, 1) + "-" + Fixed(Percentile(walls, 1) * 1000, 1) +
            " ms)");
  }
  Launch sim;
  sim.args = {"sim", "--levels", "1-150", "--runs", "20"};
  const double wall = TimeProcess(gemfall, sim);
  Row("gemfall sim --levels 1-150 --runs 20", Fixed(wall, 2) + " s", "<= 4 s",
      wall > 0 && wall <= 4,
      "whole process, start to exit, one process per core (" +
          std::to_string(std::thread::hardware_concurrency()) + ")");
  // The same work twice, with --jobs 1 as the only difference, so the ratio shows what the extra
  // processes gain: 12 s against 0.8 s is 15x.
  Launch one = sim, all = sim;
  one.args = {"sim", "--levels", "1-150", "--runs", "4", "--jobs", "1"};
  all.args = {"sim", "--levels", "1-150", "--runs", "4"};
  const double w1 = TimeProcess(gemfall, one), wn = TimeProcess(gemfall, all);
  const double speedUp = wn > 0 ? w1 / wn : 0;
  Row("gemfall sim speed-up on every core", Fixed(speedUp, 1) + "x", ">= 12x", speedUp >= 12,
      "gemfall sim --levels 1-150 --runs 4: " + Fixed(w1, 2) + " s with --jobs 1, " +
          Fixed(wn, 2) + " s with one process per core (" +
          std::to_string(std::thread::hardware_concurrency()) + "), whole processes");
  return 0;
}

}  // namespace gf::bench
