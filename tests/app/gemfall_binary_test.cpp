#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/offscreen.h"

extern char** environ;

namespace gf {
namespace {

struct Result {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a program without a shell, its output caught in files. `unset` names
// variables taken out of its environment, `add` ("NAME=value") puts some in.
Result RunProgram(std::vector<std::string> args, const std::vector<std::string>& unset = {},
                  std::vector<std::string> add = {}) {
  // ctest runs tests side by side: every file is the process's own.
  const std::string stem = testing::TempDir() + "gemfall-binary-" + std::to_string(getpid());
  const std::string out = stem + "-out.txt", err = stem + "-err.txt";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view var(*e);
    bool keep = true;
    for (const auto& u : unset)
      if (var.starts_with(u + "=")) keep = false;
    if (keep) env.push_back(*e);
  }
  for (auto& a : add) env.push_back(a.data());
  env.push_back(nullptr);
  Result r;
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), env.data()) == 0) {
    int ws = 0;
    waitpid(pid, &ws, 0);
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  }
  posix_spawn_file_actions_destroy(&files);
  r.out = Slurp(out);
  r.err = Slurp(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string d; std::getline(dirs, d, ':');)
    if (access((d + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

TEST(GemfallBinary, AnUnknownFlagExitsWithStatusTwoAndTheUsage) {
  const Result r = RunProgram({GEMFALL_BINARY, "--no-such-flag"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "gemfall: The following argument was not expected: --no-such-flag");
  EXPECT_NE(r.err.find("Usage: gemfall"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST(GemfallBinary, ABadScriptNamesItsLineAndFails) {
  const std::string script =
      testing::TempDir() + "gemfall-bad-script-" + std::to_string(getpid()) + ".txt";
  std::ofstream(script) << "frames 2\n\nhop 3\n";
  const Result r = RunProgram({GEMFALL_BINARY, "script", script});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(script + ":3: unknown command \"hop\""), std::string::npos) << r.err;
  std::filesystem::remove(script);
}

// Headless play opens no window, sound or picture, so SDL and its libraries
// (and the fifty-odd they bring) are never loaded: the loader's own trace
// names every library it maps.
TEST(GemfallBinary, HeadlessPlayLoadsNoSdlLibrary) {
  const Result r = RunProgram({GEMFALL_BINARY, "play", "--level", "1", "--bot", "greedy", "--json"},
                              {"LD_DEBUG"}, {"LD_DEBUG=files"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_NE(r.err.find("libsqlite3"), std::string::npos) << "no loader trace:\n" << r.err;
  EXPECT_EQ(r.err.find("libSDL2"), std::string::npos) << r.err;
}

// A library that cannot be loaded (here one that is not a library, found
// first on LD_LIBRARY_PATH) is a message naming it and a failed command.
TEST(GemfallBinary, AnUnloadableSdlLibraryIsNamed) {
  const std::string dir = testing::TempDir() + "gemfall-badlib-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/libSDL2_image-2.0.so.0") << "not a library\n";
  const std::string png = dir + "/sheet.png";
  const Result r = RunProgram({GEMFALL_BINARY, "art", "--sheet", png}, {"LD_LIBRARY_PATH"},
                              {"LD_LIBRARY_PATH=" + dir});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("gemfall art: cannot write " + png + ": cannot load libSDL2_image-2.0.so.0"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(png));
  std::filesystem::remove_all(dir);
}

// What `play --json` printed, `replay --headless --json` prints again from
// the file `--record` wrote, and a replay of another build says so.
TEST(GemfallBinary, ARecordedPlayReplaysToTheSameOutcome) {
  const std::string file =
      testing::TempDir() + "gemfall-record-" + std::to_string(getpid()) + ".replay";
  const Result played = RunProgram(
      {GEMFALL_BINARY, "play", "--level", "2", "--seed", "9", "--json", "--record", file});
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.out.find("\"stateHash\":\""), std::string::npos) << played.out;
  const Result replayed = RunProgram({GEMFALL_BINARY, "replay", file, "--headless", "--json"});
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.out, played.out);
  EXPECT_EQ(replayed.err, "");

  std::string text = Slurp(file);
  text.replace(text.find("version "), 8, "version 0.0.0-old");
  std::ofstream(file, std::ios::trunc) << text;
  const Result old = RunProgram({GEMFALL_BINARY, "replay", file, "--headless", "--json"});
  EXPECT_EQ(old.status, 0) << old.err;
  EXPECT_NE(old.err.find("recorded by gemfall 0.0.0-old"), std::string::npos) << old.err;
  std::filesystem::remove(file);
}

// Clicks and keys pushed through the window's SDL event queue, recorded
// there and replayed headless: the same game, hash for hash.
TEST(GemfallBinary, AWindowSessionReplaysHeadlessToTheSameState) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string stem = testing::TempDir() + "gemfall-window-record-" + std::to_string(getpid());
  const std::string script = stem + ".txt", file = stem + ".replay";
  std::ofstream(script) << "frames 20\ntap BtnScenario\nwait 1.5\ntap LevelBtn1\nwait 3.5\n"
                           "press 147 685\ndrag 184 685\nrelease\nwait 2\n"
                           "key left\nkey space\nkey up\nwait 2\nhash\n";
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const Result played =
      RunProgram({"xvfb-run", "-a", GEMFALL_BINARY, "--record", file, "script", script, "--window"},
                 {"SDL_VIDEODRIVER"});
  unsetenv("ASAN_OPTIONS");
  ASSERT_EQ(played.status, 0) << played.err;
  ASSERT_EQ(played.out.size(), 17u) << played.out;  // sixteen hex digits and a newline
  const Result replayed = RunProgram({GEMFALL_BINARY, "replay", file, "--headless", "--json"});
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  const nlohmann::json outcome = nlohmann::json::parse(replayed.out);
  EXPECT_EQ(outcome["stateHash"], played.out.substr(0, 16));
  EXPECT_GE(outcome["moves"].get<int>(), 1);
  std::filesystem::remove(script);
  std::filesystem::remove(file);
}

// The real window, on a virtual display: frames, a tap through pushed
// events from the title to the map, a dump and a screenshot from the
// window's own renderer.
TEST(GemfallBinary, PlaysAScriptInAWindowUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string dir = testing::TempDir();
  const std::string script = dir + "gemfall-window-script.txt",
                    shot = dir + "gemfall-window-shot.png";
  std::filesystem::remove(shot);
  std::ofstream(script) << "frames 20\ntap BtnScenario\nframes 30\ndump\nshot " << shot << "\n";
  // ctest asks for SDL's dummy video driver, which a window refuses; Mesa's
  // libraries under Xvfb leak by design, so the sanitizer build does not
  // count leaks in this child.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const Result r = RunProgram({"xvfb-run", "-a", GEMFALL_BINARY, "script", script, "--window"},
                              {"SDL_VIDEODRIVER"});
  unsetenv("ASAN_OPTIONS");
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json dump = nlohmann::json::parse(r.out);
  // The title's scenario button led to the map.
  EXPECT_EQ(dump["scene"], "MapScene");

  std::string error;
  const Image img = sdl::LoadPng(shot, &error);
  ASSERT_EQ(img.width, 540) << error;
  ASSERT_EQ(img.height, 960);
  std::set<uint32_t> colours(img.pixels.begin(), img.pixels.end());
  EXPECT_GT(colours.size(), 100u);
  std::filesystem::remove(script);
  std::filesystem::remove(shot);
}

const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& name) {
  for (const auto& o : objects) {
    if (o.value("name", "") == name) return &o;
    if (auto children = o.find("children"); children != o.end())
      if (const nlohmann::json* found = FindObject(*children, name)) return found;
  }
  return nullptr;
}

// The last volume `clip` was started at in a `sounds` line, or -1.
double LastVolume(const nlohmann::json& sounds, const std::string& clip) {
  double volume = -1;
  for (const auto& s : sounds)
    if (s["clip"] == clip) volume = s["volume"].get<double>();
  return volume;
}

// Volumes set on the settings panel are heard at once (the panel's own
// click) and, from the settings file, in the next run: its first click and
// its title music. Both runs headless, their sounds as the script reads them.
TEST(GemfallBinary, AVolumeChangeIsHeardAndSurvivesARestart) {
  namespace fs = std::filesystem;
  const fs::path dir = testing::TempDir() + "gemfall-volume-" + std::to_string(getpid());
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string change = (dir / "change.txt").string(), again = (dir / "again.txt").string();
  std::ofstream(change) << "frames 20\ntap BtnSettings\ntap SettingsEffectsLess\n"
                           "tap SettingsEffectsLess\ntap SettingsMusicLess\nsounds\n";
  std::ofstream(again) << "frames 20\ntap BtnSettings\nwait 3\nsounds\n";
  const std::string config = (dir / "config").string();
  const Result first = RunProgram({GEMFALL_BINARY, "--config-dir", config, "script", change});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NEAR(LastVolume(nlohmann::json::parse(first.out), "AudioPlay"), 0.8, 1e-6) << first.out;
  const Result second = RunProgram({GEMFALL_BINARY, "--config-dir", config, "script", again});
  ASSERT_EQ(second.status, 0) << second.err;
  const nlohmann::json heard = nlohmann::json::parse(second.out);
  EXPECT_NEAR(LastVolume(heard, "AudioPlay"), 0.8, 1e-6) << second.out;
  EXPECT_NEAR(LastVolume(heard, "AudioTBGM0"), 0.9, 1e-6) << second.out;
  fs::remove_all(dir);
}

// Started with no display at all, or one nobody serves (nor a runtime
// folder, whose absence SDL would complain of first): the one line the
// player needs, nothing before it.
TEST(GemfallBinary, WithoutADisplayItSaysSoInOneLine) {
  for (const int variant : {0, 1, 2, 3}) {
    const bool runtimeDir = variant & 1, staleDisplay = variant & 2;
    SCOPED_TRACE(runtimeDir ? "a runtime folder that is not there" : "no runtime folder");
    SCOPED_TRACE(staleDisplay ? "DISPLAY names a display nobody serves" : "no DISPLAY");
    std::vector<std::string> add;
    if (runtimeDir) add.push_back("XDG_RUNTIME_DIR=/nonexistent/gemfall-runtime");
    if (staleDisplay) add.push_back("DISPLAY=:97");
    const Result r = RunProgram({GEMFALL_BINARY},
                                {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"},
                                add);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("gemfall: no display to open a window on", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  }
}

// A machine without a sound card: the window's game plays silently, says so
// on stderr, and its settings panel says so too.
TEST(GemfallBinary, TheSettingsPanelSaysWhenThereIsNoSoundDevice) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string script =
      testing::TempDir() + "gemfall-no-sound-" + std::to_string(getpid()) + ".txt";
  std::ofstream(script) << "frames 20\ntap BtnSettings\nframes 20\ndump\n";
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // A driver that cannot open stands in for the missing card.
  const Result r = RunProgram({"xvfb-run", "-a", GEMFALL_BINARY, "script", script, "--window"},
                              {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"},
                              {"SDL_AUDIODRIVER=no-such-sound-card"});
  unsetenv("ASAN_OPTIONS");
  std::filesystem::remove(script);
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json dump = nlohmann::json::parse(r.out);
  const nlohmann::json* status = FindObject(dump["objects"], "SettingsStatus");
  ASSERT_NE(status, nullptr) << r.out;
  EXPECT_TRUE((*status)["active"].get<bool>());
  EXPECT_EQ((*status)["text"], "No sound device: playing silently.");
  EXPECT_NE(r.err.find("playing without sound"), std::string::npos) << r.err;
}

// The pixels of a title button's label: near-white texels (the labels are
// white on a blue button) in its line, the size the 540 x 960 shot draws a
// wide button's label at, around where the dump put it (the title's camera
// spans 10 units from -5 to 5).
int LabelInk(const Image& shot, const nlohmann::json& label) {
  const float ppu = static_cast<float>(shot.height) / 10;
  const int cx = static_cast<int>(shot.width / 2 + label["pos"][0].get<float>() * ppu),
            cy = static_cast<int>(shot.height / 2 - label["pos"][1].get<float>() * ppu);
  int ink = 0;
  for (int y = std::max(0, cy - 14); y < std::min(shot.height, cy + 14); ++y) {
    for (int x = std::max(0, cx - 110); x < std::min(shot.width, cx + 110); ++x) {
      const uint32_t p = shot.At(x, y);
      if (std::min({RedOf(p), GreenOf(p), BlueOf(p)}) >= 230) ++ink;
    }
  }
  return ink;
}


// With no font file to be had, the title's buttons still read: the game
// sets its text in its built-in letters and says so once; with DejaVu only
// where fontconfig looks (a user's own font folder), fontconfig finds it.
// The fonts are hidden by the font folder setting, or by an empty folder
// over the system's font folders in a mount namespace of the child's own.
TEST(GemfallBinary, TheTitlesButtonsShowTextWithTheFontsHidden) {
  namespace fs = std::filesystem;
  const fs::path dir = testing::TempDir() + "gemfall-fonts-" + std::to_string(getpid());
  fs::remove_all(dir);
  fs::create_directories(dir / "empty");
  fs::create_directories(dir / "home/.local/share/fonts");
  const std::string script = (dir / "script.txt").string(), shot = (dir / "shot.png").string();
  std::ofstream(script) << "frames 40\ndump\nshot " << shot << "\n";
  const bool namespaces = RunProgram({"unshare", "-rm", "true"}).status == 0;
  // Every folder fontconfig reads is empty: the system's under the mount,
  // the user's in the empty home.
  const std::string hideSystemFonts =
      "mount --bind \"$1\" /usr/share/fonts && "
      "{ [ ! -d /usr/local/share/fonts ] || mount --bind \"$1\" /usr/local/share/fonts; } && "
      "shift && exec \"$@\"";
  const std::vector<std::string> home = {"HOME=" + (dir / "home").string(),
                                         "XDG_CACHE_HOME=" + (dir / "cache").string()};
  const std::string userFonts = (dir / "home/.local/share/fonts").string();
  struct Case {
    const char* name;
    bool hideSystem;      // in a mount namespace
    bool userHasDejaVu;   // in ~/.local/share/fonts
    bool fontFolderEmpty; // GEMFALL_FONT_DIR
    bool builtIn;         // the text is drawn in the built-in letters
    bool noFontLibrary = false;  // SDL_ttf cannot be loaded
  };
  const Case cases[] = {
      {"font folder setting at an empty folder", false, false, true, true},
      {"system fonts hidden, none of the user's", true, false, false, true},
      {"system fonts hidden, DejaVu in the user's folder", true, true, false, false},
      {"no font library", false, false, false, true, true},
  };
  fs::create_directories(dir / "libs");
  std::ofstream(dir / "libs/libSDL2_ttf-2.0.so.0") << "not a library\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.hideSystem && !namespaces) {
      std::cout << "skipped (no user mount namespace here): " << c.name << "\n";
      continue;
    }
    for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
      fs::remove(userFonts + "/" + f);
      if (c.userHasDejaVu)
        fs::copy_file(std::string("/usr/share/fonts/truetype/dejavu/") + f, userFonts + "/" + f);
    }
    if (c.userHasDejaVu && !fs::exists(userFonts + "/DejaVuSans.ttf")) {
      std::cout << "skipped (no DejaVu to copy): " << c.name << "\n";
      continue;
    }
    std::vector<std::string> args = {GEMFALL_BINARY, "--log", "script", script};
    if (c.hideSystem)
      args.insert(args.begin(), {"unshare", "-rm", "sh", "-c", hideSystemFonts, "sh",
                                 (dir / "empty").string()});
    std::vector<std::string> set = home;
    if (c.fontFolderEmpty) set.push_back("GEMFALL_FONT_DIR=" + (dir / "empty").string());
    if (c.noFontLibrary) set.push_back("LD_LIBRARY_PATH=" + (dir / "libs").string());
    fs::remove(shot);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const Result r =
        RunProgram(args, {"GEMFALL_FONT_DIR", "HOME", "XDG_CACHE_HOME", "LD_LIBRARY_PATH"}, set);
    unsetenv("ASAN_OPTIONS");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json dump = nlohmann::json::parse(r.out);
    std::string error;
    const Image img = sdl::LoadPng(shot, &error);
    ASSERT_EQ(img.width, 540) << error;
    for (const char* name : {"BtnScenarioLabel", "BtnInfiniteLabel", "BtnTutorialLabel"}) {
      const nlohmann::json* label = FindObject(dump["objects"], name);
      ASSERT_NE(label, nullptr) << name;
      EXPECT_GT(LabelInk(img, *label), 300) << name << " \"" << (*label)["text"] << "\"";
    }
    const std::string notice = "text is drawn in the built-in letters";
    size_t told = 0;
    for (size_t at = r.err.find(notice); at != std::string::npos; at = r.err.find(notice, at + 1))
      ++told;
    EXPECT_EQ(told, c.builtIn ? 1u : 0u) << r.err;
    if (c.userHasDejaVu) {
      EXPECT_NE(r.err.find("fontconfig gave " + userFonts), std::string::npos) << r.err;
    }
  }
  fs::remove_all(dir);
}

// The program as installed finds its catalogue beside itself
// (<prefix>/share/locale): a copy of it in a tree of its own, with the
// German catalogue whole, cut short at several points, or not one at all.
// Only the whole one may change a text; any other leaves the title in
// English with one line that says so, and never blank or half translated.
TEST(GemfallBinary, ACutOrDamagedCatalogueLeavesTheGameInEnglishWithOneLine) {
  namespace fs = std::filesystem;
  const fs::path tree = testing::TempDir() + "gemfall-locale-" + std::to_string(getpid());
  const fs::path program = tree / "bin" / "gemfall";
  const fs::path mo = tree / "share" / "locale" / "de" / "LC_MESSAGES" / "gemfall.mo";
  fs::create_directories(program.parent_path());
  fs::create_directories(mo.parent_path());
  fs::copy_file(GEMFALL_BINARY, program);
  const std::string whole =
      Slurp((fs::path(GEMFALL_BINARY).parent_path() / ".." / "locale" / "de" / "LC_MESSAGES" /
             "gemfall.mo").string());
  ASSERT_GT(whole.size(), 4096u) << "the build's German catalogue";
  const fs::path script = tree / "title.txt";
  std::ofstream(script) << "frames 2\ndump\n";

  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"whole", whole},
      {"the header only", whole.substr(0, 28)},
      {"cut in its tables", whole.substr(0, 100)},
      {"cut at a page", whole.substr(0, 4096)},
      {"short of its last byte", whole.substr(0, whole.size() - 1)},
      {"not a catalogue", std::string(whole.size(), 'x')},
  };
  constexpr std::string_view kBlank = "\"text\":\"\"";
  size_t blanks = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(mo, std::ios::binary | std::ios::trunc) << c.bytes;
    const Result r = RunProgram({program.string(), "--lang", "de", "--headless", "script",
                                 script.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const bool german = c.bytes == whole;
    EXPECT_NE(r.out.find(german ? "\"Levels spielen\"" : "\"Play levels\""), std::string::npos);
    // As many blank texts as the whole catalogue leaves (lines with nothing
    // to say yet), not one more.
    size_t blank = 0;
    for (size_t at = r.out.find(kBlank); at != std::string::npos; at = r.out.find(kBlank, at + 1))
      ++blank;
    if (german) blanks = blank;
    EXPECT_EQ(blank, blanks);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), german ? 0 : 1) << r.err;
    if (!german) {
      EXPECT_NE(r.err.find("stays in English"), std::string::npos) << r.err;
    }
  }
  fs::remove_all(tree);
}

}  // namespace
}  // namespace gf
