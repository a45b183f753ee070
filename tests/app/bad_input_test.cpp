#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace gf {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // exit status; 128 + signal when killed; -1 when it hung
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The real program, without a shell, its output in files of its own. A run
// that has not ended after `seconds` is killed and reported as hung.
// `wrapper` starts it (prlimit with its options, say).
Outcome RunGemfall(const std::vector<std::string>& args, const std::string& scratch,
                   int seconds = 60, const std::vector<std::string>& wrapper = {}) {
  const std::string out = scratch + "/out.txt", err = scratch + "/err.txt";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> all = wrapper;
  all.push_back(GEMFALL_BINARY);
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  Outcome r;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int ws = 0;
    while (waitpid(pid, &ws, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &ws, 0);
        ws = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.status = ws == -1 ? -1 : WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  }
  posix_spawn_file_actions_destroy(&files);
  r.out = Slurp(out);
  r.err = Slurp(err);
  return r;
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// A folder of files to point the commands at, and a data folder of its own
// so that nothing here touches the player's progress.
class BadInputEnv {
 public:
  BadInputEnv() {
    char tmpl[] = "/tmp/gemfall-bad-input-XXXXXX";
    root = mkdtemp(tmpl);
    fs::create_directory(root + "/data");
    std::ofstream(root + "/board.txt") << ". . . . . .\n. . . . . .\n. . 1 . . .\n"
                                          "1 1 2 1 3 4\n. . . . . .\n. . . . . .\n. . . . . .\n";
    std::ofstream(root + "/bad-board.txt") << "1 2 3\n";
    std::ofstream(root + "/script.txt") << "frames 1\n";
    std::ofstream(root + "/bad-script.txt") << "frames 1\nhop 3\n";
    // What a hostile tester found: a finger count that wraps the word
    // count check, an end frame that runs for ever, a line that talks to
    // the terminal, a screen the game does not have (played as nothing,
    // with status 0).
    const std::string head = "gemfall-replay 1\nversion 0\nscene TitleScene\n";
    std::ofstream(root + "/fingers.replay") << head << "1 t 4611686018427387905 0 b 1 1\n";
    std::ofstream(root + "/forever.replay") << head << "end 18446744073709551615\n";
    std::ofstream(root + "/terminal.replay") << head << "1 jump\x1b]0;owned\x07\x1b[2J\n";
    std::ofstream(root + "/no-screen.replay")
        << "gemfall-replay 1\nversion 0\nscene \x1b[2JBogus\nend 3\n";
    std::ofstream(root + "/terminal.txt") << "frames 1\n\x1b[31mhop\x1b[0m 3\n";
    mkfifo((root + "/fifo").c_str(), 0600);
    // Sparse: larger than any reader's cap, nothing on the disk.
    std::ofstream(root + "/big.txt") << "frames 1\n";
    truncate((root + "/big.txt").c_str(), off_t{1} << 30);
  }
  ~BadInputEnv() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // "{board}" and the like become paths in the folder.
  std::vector<std::string> Expand(const std::vector<std::string>& args) const {
    const std::pair<std::string, std::string> marks[] = {
        {"{board}", root + "/board.txt"},
        {"{bad-board}", root + "/bad-board.txt"},
        {"{script}", root + "/script.txt"},
        {"{bad-script}", root + "/bad-script.txt"},
        {"{fifo}", root + "/fifo"},
        {"{big}", root + "/big.txt"},
        {"{fingers}", root + "/fingers.replay"},
        {"{forever}", root + "/forever.replay"},
        {"{terminal}", root + "/terminal.replay"},
        {"{terminal-script}", root + "/terminal.txt"},
        {"{no-screen}", root + "/no-screen.replay"},
        {"{dir}", root},
    };
    std::vector<std::string> out;
    for (std::string a : args) {
      for (const auto& [mark, path] : marks)
        for (size_t at; (at = a.find(mark)) != std::string::npos;) a.replace(at, mark.size(), path);
      out.push_back(a);
    }
    return out;
  }

  std::string root;
};

struct BadCase {
  const char* name;
  std::vector<std::string> args;  // after the program's own --data-dir
  const char* says;               // what the first line of the error names
  const char* open = nullptr;     // why this case does not hold yet
};
// Test names and ctest's list show the case, not its bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class BadInputTest : public testing::TestWithParam<BadCase> {
 protected:
  BadInputEnv env;
};

TEST_P(BadInputTest, OneClearLineAndStatusTwo) {
  const BadCase& c = GetParam();
  if (c.open) GTEST_SKIP() << c.open;
  std::vector<std::string> args{"--data-dir", env.root + "/data"};
  for (const std::string& a : env.Expand(c.args)) args.push_back(a);
  const Outcome r = RunGemfall(args, env.root);
  ASSERT_NE(r.status, -1) << "hung";
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string line = FirstLine(r.err);
  EXPECT_NE(line.find(env.Expand({c.says})[0]), std::string::npos) << line;
  EXPECT_LT(line.size(), 160u) << line;
  for (const char* crash : {"terminate called", "Sanitizer", "runtime error", "Assertion"})
    EXPECT_EQ(r.err.find(crash), std::string::npos) << r.err;
  // Nothing from a file or an argument reaches the terminal raw.
  for (char ch : r.err)
    EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << r.err;
}

const BadCase kCases[] = {
    // The program's own options.
    {"UnknownFlag", {"--bogus"}, "--bogus"},
    {"UnknownCommand", {"frobnicate"}, "frobnicate"},
    {"SeedMissing", {"--seed"}, "--seed"},
    {"SeedNegative", {"--seed", "-3"}, "whole number"},
    {"SeedTooBig", {"--seed", "18446744073709551616"}, "whole number"},
    {"DataDirMissing", {"--data-dir"}, "--data-dir"},
    // Empty, it was the player's own folder: a bot's game stored over it.
    {"DataDirEmpty", {"--data-dir", "", "play", "--level", "1"}, "--data-dir: must name a folder"},
    {"ConfigDirEmpty", {"--config-dir", "", "prefs", "list"}, "--config-dir: must name a folder"},
    {"SceneMissing", {"--scene"}, "--scene"},
    {"SceneUnknown", {"--headless", "--scene", "NoSuchScreen"}, "NoSuchScreen"},
    {"StoreUrlMissing", {"--store-url"}, "--store-url"},
    {"StoreUrlNotHttps", {"--headless", "--store-url", "http://example.invalid"}, "https"},
    // The title's button refuses these; so does the command line, at once.
    {"StoreUrlWithoutHost", {"--headless", "--store-url", "https://"}, "host"},
    {"StoreUrlPathWithoutHost", {"--headless", "--store-url", "https:///games"}, "host"},
    {"StoreUrlSpace", {"--headless", "--store-url", "https://example.org/a b"}, "spaces"},
    {"StoreUrlNewline", {"--headless", "--store-url", "https://example.org/\n--help"}, "spaces"},
    {"StoreUrlControl", {"--headless", "--store-url", "https://example.org/\x1b[2J"}, "spaces"},
    {"StoreUrlTooLong",
     {"--headless", "--store-url", "https://example.org/" + std::string(2048, 'a')},
     "2048"},
    {"RecordMissing", {"--record"}, "--record"},
    // script FILE [--window]
    {"ScriptMissingFile", {"script"}, "FILE"},
    {"ScriptNoSuchFile", {"script", "{dir}/none.txt"}, "{dir}/none.txt"},
    {"ScriptAFolder", {"script", "{dir}"}, "directory"},
    {"ScriptExtra", {"script", "{script}", "extra"}, "extra"},
    {"ScriptWindowAndHeadless", {"--headless", "script", "{script}", "--window"}, "exclude"},
    {"ScriptThatDoesNotParse", {"script", "{bad-script}"}, "{bad-script}:2: unknown command"},
    {"ScriptEchoedEscaped", {"script", "{terminal-script}"}, "unknown command \"\\x1b[31mhop"},
    {"ScriptDevZero", {"script", "/dev/zero"}, "/dev/zero: it is a character device"},
    {"ScriptFifo", {"script", "{fifo}"}, "{fifo}: it is a FIFO"},
    {"ScriptTooBig", {"script", "{big}"}, "{big} is larger than 4 MiB"},
    // prefs list|get KEY|set KEY VALUE|reset --yes
    {"PrefsMissingAction", {"prefs"}, "subcommand"},
    {"PrefsUnknownAction", {"prefs", "bogus"}, "bogus"},
    {"PrefsListExtra", {"prefs", "list", "extra"}, "extra"},
    {"PrefsGetMissingKey", {"prefs", "get"}, "KEY"},
    {"PrefsGetExtra", {"prefs", "get", "Scr1", "Scr2"}, "Scr2"},
    {"PrefsGetKeyWithSpace", {"prefs", "get", "Scr 1"}, "invalid key"},
    {"PrefsGetEmptyKey", {"prefs", "get", ""}, "invalid key"},
    {"PrefsSetMissingKey", {"prefs", "set"}, "KEY"},
    {"PrefsSetMissingValue", {"prefs", "set", "Scr1"}, "VALUE"},
    {"PrefsSetWord", {"prefs", "set", "Scr1", "lots"}, "\"lots\" is not a whole number"},
    {"PrefsSetFraction", {"prefs", "set", "Scr1", "1.5"}, "\"1.5\" is not a whole number"},
    {"PrefsSetBeyond32Bits", {"prefs", "set", "Scr1", "2147483648"}, "not a whole number"},
    {"PrefsSetExtra", {"prefs", "set", "Scr1", "1", "2"}, "2"},
    {"PrefsResetUnknownFlag", {"prefs", "reset", "--no"}, "--no"},
    {"PrefsResetExtra", {"prefs", "reset", "--yes", "extra"}, "extra"},
    // art --sheet FILE.png --sounds DIR
    {"ArtNothingAsked", {"art"}, "--sheet"},
    {"ArtExtra", {"art", "sheet.png"}, "sheet.png"},
    {"ArtSheetMissing", {"art", "--sheet"}, "--sheet"},
    {"ArtSoundsMissing", {"art", "--sounds"}, "--sounds"},
    // lab --board FILE (--swap X,Y,DIR | --scan) [--level N] [--json]
    {"LabMissingBoard", {"lab", "--scan"}, "--board"},
    {"LabBoardMissingValue", {"lab", "--board"}, "--board"},
    {"LabNeitherSwapNorScan", {"lab", "--board", "{board}"}, "--swap"},
    {"LabSwapAndScan", {"lab", "--board", "{board}", "--scan", "--swap", "2,4,DOWN"}, "excludes"},
    {"LabNoSuchBoard", {"lab", "--board", "{dir}/none.txt", "--scan"}, "{dir}/none.txt"},
    {"LabBoardAFolder", {"lab", "--board", "{dir}", "--scan"}, "{dir}"},
    {"LabBoardThatDoesNotParse", {"lab", "--board", "{bad-board}", "--scan"}, "{bad-board}:1:"},
    {"LabBoardDevZero", {"lab", "--board", "/dev/zero", "--scan"}, "character device"},
    {"LabBoardFifo", {"lab", "--board", "{fifo}", "--scan"}, "{fifo}: it is a FIFO"},
    {"LabBoardTooBig", {"lab", "--board", "{big}", "--scan"}, "{big} is larger than 1 MiB"},
    {"LabSwapTwoParts", {"lab", "--board", "{board}", "--swap", "2,4"}, "X,Y,DIR"},
    {"LabSwapBadDirection", {"lab", "--board", "{board}", "--swap", "2,4,SIDEWAYS"}, "DIR"},
    {"LabSwapNegative", {"lab", "--board", "{board}", "--swap", "-1,0,LEFT"}, "whole numbers"},
    {"LabSwapOffTheBoard", {"lab", "--board", "{board}", "--swap", "0,0,LEFT"}, "leaves the board"},
    {"LabLevelWord", {"lab", "--board", "{board}", "--scan", "--level", "abc"}, "--level"},
    {"LabLevelZero", {"lab", "--board", "{board}", "--scan", "--level", "0"}, "no level 0"},
    {"LabLevelBeyond32Bits",
     {"lab", "--board", "{board}", "--scan", "--level", "99999999999"},
     "--level"},
    {"LabExtra", {"lab", "--board", "{board}", "--scan", "extra"}, "extra"},
    // levels [--json]
    {"LevelsExtra", {"levels", "extra"}, "extra"},
    {"LevelsUnknownFlag", {"levels", "--bogus"}, "--bogus"},
    // play (--infinite | --level N) [--max-seconds T] [--json] [--window] [--shots DIR]
    {"PlayNeitherModeNorLevel", {"play"}, "--infinite"},
    {"PlayInfiniteAndLevel", {"play", "--infinite", "--level", "3"}, "excludes"},
    {"PlayLevelMissing", {"play", "--level"}, "--level"},
    {"PlayLevelWord", {"play", "--level", "x"}, "--level"},
    {"PlayLevelZero", {"play", "--level", "0"}, "no level 0"},
    {"PlayLevelAbove150", {"play", "--level", "151"}, "no level 151"},
    {"PlayMaxSecondsNegative", {"play", "--level", "3", "--max-seconds", "-1"}, "--max-seconds"},
    {"PlayShotsMissing", {"play", "--infinite", "--shots"}, "--shots"},
    {"PlayExtra", {"play", "--level", "3", "extra"}, "extra"},
    // replay FILE [--json]
    {"ReplayMissingFile", {"replay"}, "FILE"},
    {"ReplayNoSuchFile", {"replay", "{dir}/none.txt"}, "{dir}/none.txt"},
    {"ReplayAFolder", {"replay", "{dir}"}, "directory"},
    {"ReplayExtra", {"replay", "{script}", "extra"}, "extra"},
    {"ReplayAndRecord", {"--record", "{dir}/r.txt", "replay", "{script}"}, "--record"},
    {"ReplayNotAReplay", {"replay", "{script}"}, "not a gemfall replay"},
    {"ReplayFingerCountThatWraps", {"replay", "--headless", "{fingers}"}, "count of fingers"},
    {"ReplayEndNear2To64", {"replay", "--headless", "{forever}"}, "a replay may hold"},
    {"ReplayEchoedEscaped", {"replay", "--headless", "{terminal}"}, "\"jump\\x1b]0;owned\\x07"},
    {"ReplayOfAScreenThereIsNot",
     {"replay", "--headless", "{no-screen}"},
     "no screen named \"\\x1b[2JBogus\""},
    {"ReplayDevZero", {"replay", "--headless", "/dev/zero"}, "/dev/zero: it is a character"},
    {"ReplayFifo", {"replay", "--headless", "{fifo}"}, "{fifo}: it is a FIFO"},
    {"ReplayTooBig", {"replay", "--headless", "{big}"}, "{big} is larger than 32 MiB"},
};

INSTANTIATE_TEST_SUITE_P(Gemfall, BadInputTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BadCase>& i) { return i.param.name; });

// A replay that cannot be written is no replay: the session says so and
// ends with status 1 instead of 0 beside an empty file.
TEST(RecordTest, AReplayThatCannotBeWrittenIsAFailure) {
  BadInputEnv env;
  const std::string data = env.root + "/data";
  const std::vector<std::string> runs[] = {
      {"--data-dir", data, "--headless", "--record", "/dev/full", "script", env.root + "/script.txt"},
      {"--data-dir", data, "--record", "/dev/full", "play", "--level", "1", "--max-seconds", "5"},
      {"--data-dir", data, "--headless", "--record", env.root + "/no/such/dir/r.replay", "script",
       env.root + "/script.txt"},
  };
  for (const auto& args : runs) {
    const Outcome r = RunGemfall(args, env.root);
    EXPECT_EQ(r.status, 1) << args[3] << ": " << r.err;
    EXPECT_NE(r.err.find("cannot write the replay"), std::string::npos) << r.err;
  }
}

// Under a limit on its memory the game does what it can: an art helper that
// cannot start or runs short leaves its pictures to the game thread, and
// what still fails ends the program with one line and status 1, never an
// abort. /dev/zero as a replay or script is refused before any is read. A
// sanitizer's shadow memory does not fit under such limits.
TEST(MemoryLimitTest, TheGameEndsCleanlyOrNotAtAll) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
#endif
  BadInputEnv env;
  std::ofstream(env.root + "/title.txt") << "frames 90\ntap BtnScenario\nframes 60\n";
  const std::string data = env.root + "/data";
  const std::vector<std::string> runs[] = {
      {"--headless", "script", env.root + "/title.txt"},
      {"art", "--sheet", env.root + "/sheet.png"},
      {"play", "--level", "1", "--max-seconds", "20"},
  };
  for (int mb : {60, 80, 100, 120, 150, 200}) {
    const std::vector<std::string> limit{"/usr/bin/prlimit", "--as=" + std::to_string(mb << 20), "--"};
    for (const auto& run : runs) {
      std::vector<std::string> args{"--data-dir", data};
      args.insert(args.end(), run.begin(), run.end());
      const Outcome r = RunGemfall(args, env.root, 120, limit);
      const std::string at = std::to_string(mb) + " MB, " + run[0] + " " + run[1] + ": ";
      ASSERT_NE(r.status, -1) << at << "hung";
      EXPECT_TRUE(r.status == 0 || r.status == 1) << at << r.status << "\n" << r.err;
      if (r.status == 1) {
        EXPECT_TRUE(r.err.ends_with("\ngemfall: out of memory; nothing more could be done\n") ||
                    r.err == "gemfall: out of memory; nothing more could be done\n")
            << at << r.err;
      }
    }
    for (const char* command : {"replay", "script"}) {
      const Outcome r = RunGemfall({"--data-dir", data, command, "/dev/zero"}, env.root, 60, limit);
      EXPECT_EQ(r.status, 2) << mb << " MB, " << command << ": " << r.err;
      EXPECT_NE(r.err.find("/dev/zero: it is a character device"), std::string::npos) << r.err;
    }
  }
}

// Progress a player can type in with `gemfall prefs set`, out of every range
// the game writes. The game still starts, shows the map, opens a level and
// plays it to the end through the real input path, and every value it had
// saved before is still there afterwards.
struct Tampered {
  const char* name;
  std::vector<std::pair<std::string, std::string>> values;
  int mapOpenLevel;
  std::vector<std::string> toldOf;  // the keys the game says it read out of range
  const char* open = nullptr;       // why this case does not hold yet
};
void PrintTo(const Tampered& t, std::ostream* os) {
  *os << t.name;
}

class TamperedProgressTest : public testing::TestWithParam<Tampered> {
 protected:
  BadInputEnv env;
};

TEST_P(TamperedProgressTest, TheGameStartsAndPlaysAndKeepsWhatWasSaved) {
  const Tampered& t = GetParam();
  if (t.open) GTEST_SKIP() << t.open;
  const std::string data = env.root + "/data";
  const std::pair<std::string, std::string> saved[] = {{"Scr7", "4200"},
                                                       {"Scr2147483647", "912000"}};
  for (const auto& [key, value] : saved)
    ASSERT_EQ(RunGemfall({"--data-dir", data, "prefs", "set", key, value}, env.root).status, 0);
  for (const auto& [key, value] : t.values)
    ASSERT_EQ(RunGemfall({"--data-dir", data, "prefs", "set", key, value}, env.root).status, 0);

  std::ofstream(env.root + "/visit.txt")
      << "frames 30\ntap BtnScenario\nframes 60\ndump\ntap LevelBtn1\nframes 150\ndump\n";
  const Outcome visit =
      RunGemfall({"--data-dir", data, "script", env.root + "/visit.txt"}, env.root);
  const Outcome play =
      RunGemfall({"--data-dir", data, "play", "--level", "1", "--max-seconds", "120", "--json"},
                 env.root, 300);
  for (const Outcome* run : {&visit, &play})
    for (const char* crash : {"terminate called", "Sanitizer", "runtime error"})
      EXPECT_EQ(run->err.find(crash), std::string::npos) << run->err;

  ASSERT_EQ(visit.status, 0) << visit.err;
  std::istringstream dumps(visit.out);
  std::string mapLine, gameLine;
  std::getline(dumps, mapLine);
  std::getline(dumps, gameLine);
  const auto map = nlohmann::json::parse(mapLine, nullptr, false);
  const auto game = nlohmann::json::parse(gameLine, nullptr, false);
  ASSERT_FALSE(map.is_discarded() || game.is_discarded()) << visit.out;
  EXPECT_EQ(map["scene"], "MapScene");
  EXPECT_EQ(map["director"]["openLevel"], t.mapOpenLevel);
  EXPECT_EQ(game["scene"], "GameScene");
  EXPECT_EQ(game["director"]["lvlNo"], 1);
  EXPECT_GT(game["director"]["moveRemains"].get<int>(), 0);

  // Won or not, the bot's level comes to its end.
  ASSERT_NE(play.status, -1) << "hung";
  EXPECT_TRUE(play.status == 0 || play.status == 1) << play.err;
  const auto report = nlohmann::json::parse(play.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << play.out;
  EXPECT_EQ(report["ended"], "over") << play.out;

  for (const auto& [key, value] : saved) {
    const Outcome get = RunGemfall({"--data-dir", data, "prefs", "get", key}, env.root);
    EXPECT_EQ(get.out, value + "\n") << key;
  }
  const Outcome hearts = RunGemfall({"--data-dir", data, "prefs", "get", "StatHeart"}, env.root);
  EXPECT_GE(std::stoll(hearts.out), 0);

  const std::string said = visit.err + play.err;
  for (const std::string& key : t.toldOf)
    EXPECT_NE(said.find("stored progress: \"" + key + "\""), std::string::npos) << key << said;
  if (t.toldOf.empty()) {
    EXPECT_EQ(said.find("stored progress:"), std::string::npos) << said;
  }
}

const Tampered kTampered[] = {
    {"OutOfEveryRange",
     {{"openLevel", "-5"},
      {"ConfBgmFx", "7"},
      {"StatHeart", "-3"},
      {"Btr1", "99"},
      {"Cnt1", "2000000000"}},
     1,
     {"openLevel", "ConfBgmFx", "StatHeart", "Btr1"}},
    {"OpenLevelFarAbove150",
     {{"openLevel", "1000000000"}, {"Cnt1", "-2147483648"}},
     150,
     {"openLevel", "Cnt1"}},
    {"HeartsAtTheTopOfTheRange", {{"StatHeart", "2147483647"}, {"Cnt1", "2147483647"}}, 1, {}},
};

INSTANTIATE_TEST_SUITE_P(Gemfall, TamperedProgressTest, testing::ValuesIn(kTampered),
                         [](const testing::TestParamInfo<Tampered>& i) { return i.param.name; });

}  // namespace
}  // namespace gf
