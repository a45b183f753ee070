/*
 * Plays a range of levels many times with a bot and reports how the runs went. CheckSimOptions
 * turns the option texts into numbers and has to run before RunSimCommand, which either plays the
 * runs or merges saved slices and then hands them to one report. Runs are spread over forked
 * processes, or played in this one when there is a single job. A run resets the process-wide game
 * state and is seeded from the base seed, level and run number alone, so the split into processes
 * or slices does not change its seed.
 */
#include "app/sim_command.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <thread>

#include "ads/ad_manager.h"
#include "app/play_command.h"
#include "app/session_hosts.h"
#include "art/image.h"
#include "art/sound.h"
#include "platform/headless/headless_backend.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdl/offscreen.h"
#include "play/game_manager.h"
#include "play/game_statics.h"
#include "screens/game_scene.h"
#include "store/conf_manager.h"
#include "store/map_records.h"

namespace gf {
namespace {

// Forwards to the headless host and notes the moves left in the frame the
// goal is reached, before the level end turns them into points.
class WatchHost final : public SessionHost {
 public:
  explicit WatchHost(HeadlessHost& inner) : inner_(inner) {}
  Runtime& runtime() override { return inner_.runtime(); }
  void PointerDown(Vec2 p) override { inner_.PointerDown(p); }
  void PointerMove(Vec2 p) override { inner_.PointerMove(p); }
  void PointerUp(Vec2 p) override { inner_.PointerUp(p); }
  void Key(ScriptCommand::KeyName key) override { inner_.Key(key); }
  void Pad(PadButton button) override { inner_.Pad(button); }
  bool Shot(const std::string& path, std::string* error) override {
    return inner_.Shot(path, error);
  }
  // Looks after the inner frame has run and notes the first frame in which the level counts as
  // won; later frames must not overwrite the number. Away from the game screen nothing is looked
  // up.
  bool RunFrame(std::string* why) override {
    const bool ok = inner_.RunFrame(why);
    Runtime& rt = runtime();
    Object* d = rt.screenName() == kGameScene ? rt.Find("GameDirector") : nullptr;
    const GameManager* gm = d ? d->GetComponent<GameManager>() : nullptr;
    if (gm && !won && gm->animStat == ANIM_STAT::LVLSUCCESS) {
      won = true;
      movesLeft = gm->counters.moveRemains;
    }
    return ok;
  }
  bool won = false;
  int movesLeft = 0;

 private:
  HeadlessHost& inner_;
};

// Each step can be undone, so two different inputs never give the same output; SimSeed relies on
// that.
uint64_t SplitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

struct Task {
  int level, run;
};

// Every run of the range in (level, run) order; of a slice, every shards-th
// of them from the shard-th on, so that slices are alike in length and mix
// easy and hard levels.
std::vector<Task> Tasks(const SimOptions& o) {
  std::vector<Task> tasks;
  // The index counts skipped runs too. With 2 runs a level from level 1, slice 2 of 3 takes
  // indices 1, 4 and 7: level 1 run 1, level 3 run 0, level 4 run 1.
  size_t index = 0;
  for (int level = o.from; level <= o.to; ++level)
    for (int run = 0; run < o.runs; ++run, ++index)
      if (o.shards <= 0 || index % static_cast<size_t>(o.shards) == static_cast<size_t>(o.shard - 1))
        tasks.push_back({level, run});
  return tasks;
}

// A run as one line through a pipe: "index won score movesLeft battery
// seconds ended".
std::string RunLine(size_t index, const SimRun& r) {
  char buf[160];
  // 17 digits bring a double back unchanged, so a forked run reports the same seconds as one
  // played in this process. The ending must be a single word, as ReadRunLine stops at white space.
  std::snprintf(buf, sizeof buf, "%zu %d %d %d %d %.17g %s\n", index, r.won ? 1 : 0, r.score,
                r.movesLeft, r.battery, r.seconds, r.ended.c_str());
  return buf;
}

// False when a field is missing or malformed. Level, run and seed are not in the line; the parent
// fills them in from the index.
bool ReadRunLine(const std::string& line, size_t& index, SimRun& r) {
  std::istringstream in(line);
  int won = 0;
  in >> index >> won >> r.score >> r.movesLeft >> r.battery >> r.seconds >> r.ended;
  r.won = won != 0;
  return static_cast<bool>(in);
}

void WriteAll(int fd, const std::string& s) {
  size_t at = 0;
  while (at < s.size()) {
    const ssize_t n = write(fd, s.data() + at, s.size() - at);
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

// The processes take the next task not yet taken from a counter they share,
// the longest (the last levels) first, so that none sits idle while another
// still has a queue; the parent reads their lines as they come. gf::Rng() is
// one generator per process and each run seeds it, so the runs of a process
// go one after the other and processes share nothing else.
std::vector<SimRun> RunForked(const SimOptions& o, const std::vector<Task>& tasks, int jobs,
                              const std::function<void(int, int)>& progress) {
  std::vector<SimRun> out(tasks.size());
  std::vector<bool> got(tasks.size(), false);
  // Shared memory stays one counter across fork, where ordinary memory would give each child a
  // copy. It has to exist before the first fork; if it cannot be had, `next` is null and the
  // children use fixed shares.
  void* shared = mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) shared = nullptr;
  auto* next = shared ? new (shared) std::atomic<size_t>(0) : nullptr;
  struct Child {
    pid_t pid;
    int fd;
    std::string pending;
  };
  std::vector<Child> children;
  for (int j = 0; j < jobs; ++j) {
    int fds[2];
    if (pipe(fds) != 0) break;
    // Empties stdio's buffers, so the child does not inherit unwritten text that could come out
    // twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (pid == 0) {
      close(fds[0]);
      for (const Child& c : children) close(c.fd);
      auto play = [&](size_t i) {
        const SimRun r = SimulateRun(tasks[i].level, tasks[i].run,
                                     SimSeed(o.seed, tasks[i].level, tasks[i].run), o.bot);
        WriteAll(fds[1], RunLine(i, r));
      };
      if (next) {
        // Counts up but plays from the end: of 10 tasks the first claim, 0, is task 9, and a claim
        // of 10 or more means none are left.
        for (size_t k; (k = next->fetch_add(1)) < tasks.size();) play(tasks.size() - 1 - k);
      } else {
        // With 4 jobs, process 1 plays tasks 1, 5, 9 and so on.
        for (size_t i = static_cast<size_t>(j); i < tasks.size(); i += static_cast<size_t>(jobs))
          play(i);
      }
      close(fds[1]);
      // Leaves without running exit handlers or static destructors, which belong to the parent.
      _exit(0);
    }
    // The parent must let go of the write end: while it is open here, read never sees the end of
    // the pipe and the loop below would wait forever.
    close(fds[1]);
    children.push_back({pid, fds[0], {}});
  }
  // Without a shared counter each process took every jobs-th task; one that
  // could not be started leaves its tasks to be reported lost.
  int done = 0;
  std::vector<pollfd> polls;
  while (true) {
    polls.clear();
    for (const Child& c : children)
      if (c.fd >= 0) polls.push_back({c.fd, POLLIN, 0});
    if (polls.empty()) break;
    if (poll(polls.data(), polls.size(), -1) < 0) continue;
    for (const pollfd& p : polls) {
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& c = *std::find_if(children.begin(), children.end(),
                               [&](const Child& ch) { return ch.fd == p.fd; });
      char buf[4096];
      const ssize_t n = read(c.fd, buf, sizeof buf);
      if (n <= 0) {
        close(c.fd);
        // -1 keeps the process out of the next poll list; once all are out, the loop ends.
        c.fd = -1;
        continue;
      }
      // A read can end in the middle of a line, so the tail waits in `pending` for the next one.
      c.pending.append(buf, static_cast<size_t>(n));
      for (size_t nl; (nl = c.pending.find('\n')) != std::string::npos;) {
        size_t index = 0;
        SimRun r;
        // The index comes from text, so it is checked before use, and a run counts once, which
        // keeps `done` within the total.
        if (ReadRunLine(c.pending.substr(0, nl), index, r) && index < tasks.size() && !got[index]) {
          out[index] = r;
          got[index] = true;
          if (progress) progress(++done, static_cast<int>(tasks.size()));
        }
        c.pending.erase(0, nl + 1);
      }
    }
  }
  for (const Child& c : children) waitpid(c.pid, nullptr, 0);
  if (shared) munmap(shared, sizeof(std::atomic<size_t>));
  // What no process reported (one crashed, or none could be started).
  for (size_t i = 0; i < tasks.size(); ++i)
    if (!got[i]) out[i].ended = "crashed";
  // Set for lost runs too, so that they still show their level and the seed to play them again.
  for (size_t i = 0; i < tasks.size(); ++i) {
    out[i].level = tasks[i].level;
    out[i].run = tasks[i].run;
    out[i].seed = SimSeed(o.seed, tasks[i].level, tasks[i].run);
  }
  return out;
}

// The whole text must be one number: empty text, "12x", a leading space or plus, and a value too
// large for int all fail.
bool ParseInt(std::string_view s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

// Level and run, neither negative, sit in separate halves of the word, so for one base no two
// pairs share a seed. The base is mixed first; otherwise base 0 run 1 and base 1 run 0 of a level
// would meet.
uint64_t SimSeed(uint64_t base, int level, int run) {
  return SplitMix(SplitMix(base) ^ (static_cast<uint64_t>(level) << 32) ^
                  static_cast<uint64_t>(run));
}

SimRun SimulateRun(int level, int run, uint64_t seed, PlayOptions::Bot bot) {
  // The store is a local, so it is installed for this run and taken out again before returning.
  MemoryPrefStore store;
  SetPrefs(&store);
  // A fresh start of the program, whatever ran before in this process.
  MapRecords::openLevel = MapRecords::lastLevel = 1;
  ConfManager::bgmFxOn = ConfManager::kDefaultBgmFx;
  GameStatics::bgmOrder = 0;
  GameStatics::bgmFx = ConfManager::kDefaultBgmFx;
  GameStatics::onFX = true;
  AdManager::SetService(nullptr);
  Rng().Seed(seed);

  SimRun r;
  r.level = level;
  r.run = run;
  r.seed = seed;
  PlayReport report;
  int movesLeft = 0;
  {
    // The runtime and hosts go at the end of this block, while the store is still installed; the
    // report and moves are copied out before.
    Runtime rt;
    RegisterGameScene(rt);
    HeadlessBackend backend(rt);
    backend.audio().clipSeconds = art::ClipSeconds;
    HeadlessHost headless(backend);
    WatchHost host(headless);
    PlayOptions o;
    o.level = level;
    o.seed = seed;
    o.bot = bot;
    report = PlayWithBot(host, o);
    movesLeft = host.won ? host.movesLeft : 0;
  }
  r.won = report.won;
  r.score = report.score;
  r.movesLeft = r.won ? movesLeft : 0;
  r.battery = r.won ? MapRecords::GetLevelBattery(level) : 0;
  r.seconds = report.seconds;
  r.ended = EndingName(report.ending);
  SetPrefs(nullptr);
  return r;
}

std::vector<SimRun> RunSimulation(const SimOptions& o,
                                  const std::function<void(int, int)>& progress) {
  const std::vector<Task> tasks = Tasks(o);
  // The core count may come back as 0, and processes beyond the number of tasks would sit idle: 0
  // cores give 1 job, 3 tasks on 8 cores give 3.
  int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::thread::hardware_concurrency());
  jobs = std::clamp(jobs, 1, std::max(1, static_cast<int>(tasks.size())));
  if (jobs > 1) return RunForked(o, tasks, jobs, progress);
  std::vector<SimRun> out;
  for (const Task& t : tasks) {
    out.push_back(SimulateRun(t.level, t.run, SimSeed(o.seed, t.level, t.run), o.bot));
    if (progress) progress(static_cast<int>(out.size()), static_cast<int>(tasks.size()));
  }
  return out;
}

CLI::App* AddSimCommand(CLI::App& app, SimOptions& o) {
  CLI::App* sim = app.add_subcommand("sim", "Let the bot play a range of levels many times");
  sim->add_option("--levels", o.levels, "Levels A-B (or one level N), default 1-150");
  sim->add_option("--runs", o.runs, "Runs per level, each from a seed of its own (default 10)")
      ->check(CLI::Range(1, 100000));
  sim->add_option("--bot", o.bot, "greedy or first: the players of `gemfall play`")
      ->transform(CLI::CheckedTransformer(std::map<std::string, PlayOptions::Bot>{
          {"greedy", PlayOptions::Bot::Greedy}, {"first", PlayOptions::Bot::First}}));
  sim->add_option("--jobs", o.jobs, "Processes at once (default: one per core)")
      ->check(CLI::Range(1, 1024));
  sim->add_flag("--json", o.json, "The table as one JSON object");
  sim->add_option("--csv", o.csv, "Also write the table as CSV");
  sim->add_option("--chart", o.chart, "Also draw win rate and battery per level as PNG");
  CLI::Option* shard = sim->add_option(
      "--shard", o.shardText,
      "Play only the K-th of N slices of the runs (K/N); with --json, the partial result that "
      "--merge reads");
  // The slices already fix what was played, so the options that steer playing are refused beside
  // --merge.
  sim->add_option("--merge", o.merge,
                  "Read the partial results of every slice (FILES...) and report them as one run")
      ->expected(1, -1)
      ->excludes(shard)
      ->excludes("--levels")
      ->excludes("--runs")
      ->excludes("--bot")
      ->excludes("--jobs");
  return sim;
}

std::optional<std::string> CheckSimOptions(SimOptions& o) {
  const std::string_view s = o.levels;
  // The search starts at 1 so that a leading minus stays with the number: "-5" is read as one
  // level and refused by the range check, "10-20" splits at 2, and "7" sets both ends to 7.
  const size_t dash = s.find('-', 1);
  int a = 0, b = 0;
  const bool ok = dash == std::string_view::npos
                      ? ParseInt(s, a) && (b = a, true)
                      : ParseInt(s.substr(0, dash), a) && ParseInt(s.substr(dash + 1), b);
  if (!ok) return "sim: --levels takes A-B or N, not \"" + o.levels + "\"";
  if (a < 1 || b > MapRecords::maxLevel || a > b)
    return "sim: --levels must lie within 1-" + std::to_string(MapRecords::maxLevel) +
           ", first to last";
  o.from = a;
  o.to = b;
  if (!o.chart.empty() && (o.chart.size() < 5 || o.chart.substr(o.chart.size() - 4) != ".png"))
    return "sim: --chart takes a FILE.png";
  if (!o.shardText.empty()) {
    const std::string_view t = o.shardText;
    const size_t slash = t.find('/');
    int k = 0, n = 0;
    if (slash == std::string_view::npos || !ParseInt(t.substr(0, slash), k) ||
        !ParseInt(t.substr(slash + 1), n) || n < 1 || k < 1 || k > n)
      return "sim: --shard takes K/N with 1 <= K <= N, not \"" + o.shardText + "\"";
    o.shard = k;
    o.shards = n;
  }
  return std::nullopt;
}

namespace {

// The table, JSON, CSV and chart of a whole simulation, whether played here
// or merged from slices.
int Report(const SimOptions& o, const std::vector<SimRun>& runs, std::ostream& out,
           std::ostream& err) {
  const std::vector<SimLevel> levels = Summarise(runs);
  // A failed CSV or chart sets the status but does not stop the report, so the table still comes
  // out.
  int status = 0;
  if (!o.csv.empty()) {
    std::ofstream csv(o.csv, std::ios::trunc);
    WriteSimCsv(levels, csv);
    if (!csv) {
      err << "gemfall sim: cannot write " << o.csv << '\n';
      status = 1;
    }
  }
  if (!o.chart.empty()) {
    std::string error;
    if (!sdl::SavePng(DrawSimChart(o, levels), o.chart, &error)) {
      err << "gemfall sim: " << error << '\n';
      status = 1;
    }
  }
  // A slice is written from its single runs rather than the level summary, in the form that
  // --merge reads.
  if (o.json && o.shards > 0)
    out << SimPartialJson(o, runs).dump() << '\n';
  else if (o.json)
    out << SimJson(o, levels).dump() << '\n';
  else
    PrintSimTable(levels, out);
  int crashed = 0;
  for (const SimRun& r : runs) crashed += r.ended == "crashed" ? 1 : 0;
  if (crashed > 0) {
    err << "gemfall sim: " << crashed << " runs were lost with their process\n";
    status = 1;
  }
  return status;
}

}  // namespace

int RunSimCommand(const SimOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.merge.empty()) {
    SimOptions o = options;
    std::vector<SimRun> runs;
    std::string error;
    if (!MergeSimPartials(options.merge, o, runs, &error)) {
      err << "gemfall sim: --merge: " << error << '\n';
      return 1;
    }
    return Report(o, runs, out, err);
  }
  // The bar is for a terminal; with stderr redirected, the output stays free of redrawn lines.
  const bool bar = isatty(STDERR_FILENO) != 0;
  const std::vector<SimRun> runs = RunSimulation(options, [&](int done, int total) {
    if (!bar) return;
    constexpr int kWidth = 40;
    // 25 of 200 runs fill 25 * 40 / 200 = 5 of the 40 places. A total of 0 counts as full, which
    // avoids a division by zero.
    const int filled = total > 0 ? done * kWidth / total : kWidth;
    err << '\r' << '[' << std::string(static_cast<size_t>(filled), '#')
        << std::string(static_cast<size_t>(kWidth - filled), ' ') << "] " << done << '/' << total
        << std::flush;
    if (done == total) err << '\n';
  });
  return Report(options, runs, out, err);
}

}  // namespace gf
