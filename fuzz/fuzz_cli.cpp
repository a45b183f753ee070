/*
 * Turns fuzz bytes into an argument list, parses it and judges what comes of it. When parsing ends
 * the run by itself, only the exit status and the two output streams are checked. When it hands
 * back options instead, the levels, lab and prefs modes are run in this process, with the board
 * file and data folder replaced by scratch ones, and their status and messages are checked. Each
 * failure text ends with the arguments in brackets.
 */
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/cli.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_dir.h"
#include "platform/log.h"
#include "store/prefs_command.h"
#include "store/sqlite_pref_store.h"

namespace gf::fuzz {
namespace {

// Empty arguments are kept: lab, NUL, NUL, x gives gemfall, lab, an empty argument and x, and
// empty input still gives one empty argument. Bytes after the last allowed argument are dropped.
std::vector<std::string> Arguments(std::string_view bytes) {
  std::vector<std::string> args{"gemfall"};
  size_t start = 0;
  while (args.size() <= kMaxArgs && start <= bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string_view::npos) end = bytes.size();
    args.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

std::string Shown(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += " [" + a + "]";
  return s;
}

// A board the lab can play, standing in for whatever file the bytes named.
const std::string& LabBoard() {
  // Written once, on first use. The temporary stream closes at the end of its statement, so the
  // file is complete before the path is handed out.
  static const std::string path = [] {
    const std::string p = ScratchDir() + "/board.txt";
    std::ofstream(p) << ". . . . . .\n. . . . . .\n. . 1 . . .\n1 1 2 1 3 4\n"
                        "2 3 4 2 3 4\n3 4 2 3 4 2\n# # # # # #\n";
    return p;
  }();
  return path;
}

// Runs a command that only reads and writes what the target gave it; the
// status it exits with must be one of the command's own.
std::string RunParsed(AppOptions o, const std::string& shown) {
  std::ostringstream out, err;
  int status = 0;
  switch (o.mode) {
    case AppOptions::Mode::Levels:
      status = RunApp(o, out, err);
      if (status != 0) return "levels exits with " + std::to_string(status) + ":" + shown;
      break;
    case AppOptions::Mode::Lab:
      o.lab.boardFile = LabBoard();
      status = RunApp(o, out, err);
      if (status != kLabOk && status != kLabBadInput)
        return "lab exits with " + std::to_string(status) + ":" + shown;
      if (status == kLabBadInput && err.str().empty()) return "lab refused silently:" + shown;
      break;
    case AppOptions::Mode::Prefs: {
      // Emptied for each input, so that keys set by an earlier one cannot change the outcome.
      o.dataDir = FreshSubdir("prefs");
      status = RunApp(o, out, err);
      if (status != kPrefsOk && status != kPrefsFailed && status != kPrefsBadInput)
        return "prefs exits with " + std::to_string(status) + ":" + shown;
      if (status != kPrefsOk && err.str().empty()) return "prefs failed silently:" + shown;
      if (o.prefs.action == PrefsCommand::Action::kSet && status == kPrefsOk) {
        int value = 0;
        const std::string& v = o.prefs.value;
        std::from_chars(v.data(), v.data() + v.size(), value);
        SqlitePrefStore store(*o.dataDir);
        // The fallback differs from the wanted value in its lowest bit, 4 for a wanted 5, so a
        // missing key cannot pass for a stored one.
        if (store.GetInt(o.prefs.key, value ^ 1) != value)
          return "prefs set said done but the value does not read back:" + shown;
      }
      break;
    }
    default:
      break;  // these open windows, play or write files: not run here
  }
  return {};
}

}  // namespace

std::string FuzzCommandLine(const uint8_t* data, size_t size) {
  Log::SetEnabled(false);
  const std::vector<std::string> args =
      Arguments(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  // The pointers lead into args, which must not change until parsing is done. The closing null is
  // left out of the count passed on.
  argv.push_back(nullptr);
  const std::string shown = Shown(args);

  AppOptions options;
  std::ostringstream out, err;
  const std::optional<int> status =
      ParseCommandLine(static_cast<int>(args.size()), argv.data(), options, out, err);
  if (!status) return RunParsed(options, shown);
  if (*status == 0) {
    if (out.str().empty() || !err.str().empty()) return "help or version went astray:" + shown;
    return {};
  }
  if (*status != kUsageError) return "exit status " + std::to_string(*status) + ":" + shown;
  if (!out.str().empty()) return "a usage error printed to the output:" + shown;
  if (err.str().rfind("gemfall: ", 0) != 0) return "a usage error without its line:" + shown;
  return {};
}

}  // namespace gf::fuzz
