// The player's progress as the real program leaves it on disk: killed at
// any moment of a level's end, eight games at once on one folder, no
// folder at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/game_store.h"
#include "platform/log.h"
#include "platform/player_notice.h"
#include "store/sqlite_pref_store.h"
#include "tests/app/headless_play.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Entries = std::map<std::string, int>;

class Folder {
 public:
  Folder() {
    char tmpl[] = "/tmp/gemfall-progress-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// `gemfall` with `args`, its stdout and stderr each to a pipe of ours.
class Program {
 public:
  explicit Program(const std::vector<std::string>& args) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(err[1], 2);
      std::vector<char*> argv;
      static std::string binary = GEMFALL_BINARY;
      argv.push_back(binary.data());
      std::vector<std::string> copy = args;
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The next line of stderr, without its end; nullopt at its end.
  std::optional<std::string> ErrLine() {
    for (;;) {
      if (const size_t nl = errBuf_.find('\n'); nl != std::string::npos) {
        std::string line = errBuf_.substr(0, nl);
        errBuf_.erase(0, nl + 1);
        return line;
      }
      char buf[4096];
      const ssize_t n = read(err_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return std::nullopt;
      errBuf_.append(buf, static_cast<size_t>(n));
    }
  }
  void Signal(int sig) { kill(pid_, sig); }
  // Reads what is left of both outputs and waits for the end. The exit
  // status, or 128 + the signal that ended it.
  int Wait() {
    for (int fd : {out_, err_}) {
      std::string& into = fd == out_ ? out : errBuf_;
      char buf[4096];
      ssize_t n;
      while ((n = read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) into.append(buf, static_cast<size_t>(n));
    }
    int ws = 0;
    waitpid(pid_, &ws, 0);
    pid_ = -1;
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  }
  std::string out;

 private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string errBuf_;
};

std::vector<std::string> PlayArgs(const std::string& dir, int level, int seed) {
  return {"play",   "--level", std::to_string(level), "--bot",      "greedy",
          "--seed", std::to_string(seed), "--json", "--data-dir", dir};
}

Entries StoreEntries(const std::string& dir) {
  SqlitePrefStore store(dir);
  EXPECT_TRUE(store.Persistent());
  EXPECT_EQ(store.MovedAsidePath(), "");
  const auto all = store.Entries();
  return {all.begin(), all.end()};
}

void Seed(const std::string& dir, const Entries& entries) {
  SqlitePrefStore store(dir);
  for (const auto& [key, value] : entries) store.SetInt(key, value);
  ASSERT_TRUE(store.AllSaved());
}

std::string Show(const Entries& e) {
  std::string s;
  for (const auto& [key, value] : e) s += key + "=" + std::to_string(value) + " ";
  return s;
}

class ProgressOutside : public testing::Test {
 protected:
  void SetUp() override { Log::SetEnabled(false); }
};

// A level's end, from its last swap to the result panel, cut by SIGKILL or
// SIGTERM at a random moment: the store holds either all it held before or
// the whole result, never a part of it.
TEST_F(ProgressOutside, AKillAnywhereInALevelsEndLeavesTheEarlierStateOrTheWholeResult) {
  // Hearts, a try count and a better score of another level: each of the
  // result's kinds of change (raise, set, add) has something to change.
  const Entries before = {{"StatHeart", 2}, {"Cnt1", 3}, {"lastLevel", 1}, {"Scr2", 500}};
  // The run played through once: what it stores, its swaps and how long
  // its end takes here, from the last swap to the panel.
  Entries after;
  int swaps = 0;
  double window = 0;
  {
    Folder dir;
    Seed(dir.Path(), before);
    std::vector<std::string> args = PlayArgs(dir.Path(), 1, 1);
    args.push_back("--log");
    Program run(args);
    Clock::time_point lastSwap{}, panel{};
    while (auto line = run.ErrLine()) {
      if (line->find("CheckDraggingEnd") != std::string::npos) {
        ++swaps;
        lastSwap = Clock::now();
      }
      if (line->find("OnRestorePos") != std::string::npos) panel = Clock::now();
    }
    ASSERT_EQ(run.Wait(), 0);
    ASSERT_GT(swaps, 0);
    ASSERT_GT(panel, lastSwap) << "no result panel";
    window = std::chrono::duration<double>(panel - lastSwap).count();
    ASSERT_EQ(nlohmann::json::parse(run.out).at("result"), "won");
    after = StoreEntries(dir.Path());
    ASSERT_NE(after, before);
    EXPECT_EQ(after.at("StatHeart"), 3);
    EXPECT_EQ(after.at("openLevel"), 2);
    EXPECT_EQ(after.at("Cnt1"), 0);
  }

  const long soak = test::SoakSetting();
  const int rounds = soak > 0 ? 1000 : 32;
  std::mt19937 rng(20261226);
  int keptBefore = 0, keptAfter = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Folder dir;
    Seed(dir.Path(), before);
    std::vector<std::string> args = PlayArgs(dir.Path(), 1, 1);
    args.push_back("--log");
    Program run(args);
    int seen = 0;
    while (seen < swaps) {
      auto line = run.ErrLine();
      ASSERT_TRUE(line.has_value()) << "the game ended before its last swap";
      if (line->find("CheckDraggingEnd") != std::string::npos) ++seen;
    }
    // Anywhere in the window, and a little past it (the store's last
    // flush, the exit).
    std::uniform_real_distribution<double> at(0, 1.2 * window);
    std::this_thread::sleep_for(std::chrono::duration<double>(at(rng)));
    run.Signal(round % 2 ? SIGTERM : SIGKILL);
    run.Wait();
    const Entries found = StoreEntries(dir.Path());
    if (found == before) {
      ++keptBefore;
    } else if (found == after) {
      ++keptAfter;
    } else {
      ADD_FAILURE() << "a part of the result: " << Show(found) << "\n before: " << Show(before)
                    << "\n after: " << Show(after);
    }
    for (const auto& e : fs::directory_iterator(dir.Path()))
      EXPECT_EQ(e.path().filename().string().find(".pending-"), std::string::npos)
          << "a journal left by a store that was not locked: " << e.path();
  }
  // Not vacuous: kills landed on both sides of the moment the result is
  // stored.
  EXPECT_GT(keptBefore, 0);
  EXPECT_GT(keptAfter, 0);
  std::printf("%d rounds, window %.1f ms: %d kept the earlier state, %d the whole result\n",
              rounds, window * 1000, keptBefore, keptAfter);
}

// Eight games on one folder at once, levels 1 to 8, each a first clear
// worth a heart: every heart and every best score is kept.
TEST_F(ProgressOutside, EightGamesAtOnceOnOneFolderKeepEveryHeartAndBest) {
  // Each level played alone first, with the first seed it is won with.
  struct Solo {
    int seed = 0;
    int score = 0;
    int battery = 0;
  };
  std::vector<Solo> solo(9);
  for (int level = 1; level <= 8; ++level) {
    for (int seed = 1; seed <= 12 && solo[level].seed == 0; ++seed) {
      Folder dir;
      Program run(PlayArgs(dir.Path(), level, seed));
      ASSERT_EQ(run.Wait(), 0);
      const auto j = nlohmann::json::parse(run.out);
      if (j.at("result") != "won") continue;
      solo[level] = {seed, j.at("score").get<int>(), j.at("battery").get<int>()};
      ASSERT_EQ(j.at("heartsAfter"), 1) << "level " << level;
    }
    ASSERT_NE(solo[level].seed, 0) << "level " << level << " is never won";
  }

  const long soak = test::SoakSetting();
  const int rounds = soak > 0 ? 50 : 3;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Folder dir;
    std::vector<std::unique_ptr<Program>> games;
    for (int level = 1; level <= 8; ++level)
      games.push_back(std::make_unique<Program>(PlayArgs(dir.Path(), level, solo[level].seed)));
    for (auto& g : games) {
      EXPECT_EQ(g->Wait(), 0);
      EXPECT_EQ(nlohmann::json::parse(g->out).at("saved"), "yes");
    }
    const Entries found = StoreEntries(dir.Path());
    EXPECT_EQ(found.at("StatHeart"), 8) << Show(found);
    EXPECT_EQ(found.at("openLevel"), 2) << Show(found);
    for (int level = 1; level <= 8; ++level) {
      const std::string n = std::to_string(level);
      EXPECT_EQ(found.at("Scr" + n), solo[level].score) << "level " << n;
      EXPECT_EQ(found.at("Btr" + n), solo[level].battery) << "level " << n;
      EXPECT_EQ(found.at("Cnt" + n), 0) << "level " << n;
    }
  }
}

// A store the game cannot open for saving still shows what is stored, or
// says it cannot: with the folder kept locked by another program, `prefs
// get` answered the default 0 for 2 hearts stored, and `play` started from
// an empty map; a FIFO in the store's place was listed as no progress at
// all, with status 0.
TEST_F(ProgressOutside, AStoreThatCannotBeOpenedShowsWhatIsStoredOrSaysItCannot) {
  Folder locked;
  Seed(locked.Path(), {{"StatHeart", 2}, {"Scr1", 500}});
  const int fd = open(locked.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  {
    Program get({"--data-dir", locked.Path(), "prefs", "get", "StatHeart"});
    EXPECT_EQ(get.Wait(), 0);
    EXPECT_EQ(get.out, "2\n");
    Program play(PlayArgs(locked.Path(), 1, 1));
    EXPECT_EQ(play.Wait(), 0);
    const auto j = nlohmann::json::parse(play.out);
    EXPECT_EQ(j["bestBefore"], 500);
    EXPECT_EQ(j["saved"], "no");
  }
  close(fd);

  Folder fifo;
  ASSERT_EQ(mkfifo((fifo / "prefs.sqlite3").c_str(), 0600), 0);
  for (const char* action : {"list", "get"}) {
    std::vector<std::string> args{"--data-dir", fifo.Path(), "prefs", action};
    if (std::string(action) == "get") args.push_back("StatHeart");
    Program prefs(args);
    EXPECT_EQ(prefs.Wait(), 1) << action;
    EXPECT_EQ(prefs.out, "") << action;
  }
}

// No folder for the progress at all (no home, no settings): the game plays
// without saving and tells the player, in the window too.
TEST_F(ProgressOutside, NoFolderAtAllIsToldInTheWindow) {
  if (geteuid() != 0) GTEST_SKIP() << "needs an account without a home: run as root";
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("GEMFALL_DATA_DIR");
    // An id no account has: the password file knows no home for it.
    if (setgid(54321) != 0 || setuid(54321) != 0) _exit(2);
    PlayerNotice::Reset();
    auto store = OpenGameStore(std::nullopt, false);
    const char told = PlayerNotice::Take().has_value() ? 'y' : 'n';
    const char saved = store->SaveState() == PrefSaveState::kUnsaved ? 'u' : 's';
    const char bytes[2] = {told, saved};
    if (write(report[1], bytes, 2) != 2) _exit(3);
    _exit(0);
  }
  close(report[1]);
  char bytes[2] = {};
  EXPECT_EQ(read(report[0], bytes, 2), 2);
  close(report[0]);
  int ws = 0;
  waitpid(pid, &ws, 0);
  ASSERT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0);
  EXPECT_EQ(bytes[0], 'y') << "the player was not told";
  EXPECT_EQ(bytes[1], 'u');
}

}  // namespace
}  // namespace gf
