/*
 * Holds the one live set of player settings, tells listeners when it changes, and carries it to
 * and from a JSON file. Load reads and checks the text, and its result can be handed to
 * InstallSettings; from then on ChangeSettings edits a copy, stores it and calls the listeners
 * registered by id. Save makes the folder if need be and replaces the file with one rename. The
 * live settings and the listener map are shared statics without a lock, so the calls that touch
 * them belong on one thread.
 */
#include "platform/settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/read_file.h"
#include "platform/tr.h"

namespace gf {
namespace {

Settings& Current() {
  static Settings settings;
  return settings;
}

// Built on first use. A SettingsListener's constructor calls this, so the map is finished before a
// static listener is and is destroyed after it, which the listener's destructor relies on.
std::map<int, std::function<void(const Settings&)>>& Listeners() {
  static std::map<int, std::function<void(const Settings&)>> listeners;
  return listeners;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string Home() {
  if (std::string home = Env("HOME"); !home.empty()) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // The call can return 0 with `found` null when the user has no entry. pw_dir points into `buf`,
  // so it has to be copied into the returned string before `buf` goes.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

// mkdir makes one level at a time, so each prefix is tried in turn: "/a/b" gives "/a", then
// "/a/b". Searching from `pos + 1` steps over a leading slash.
bool MakeDirs(const std::string& dir) {
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = dir.find('/', pos + 1);
    const std::string prefix = dir.substr(0, pos);
    if (prefix.empty()) continue;
    // EEXIST also comes back when a plain file has that name, so the stat below decides whether
    // the whole path really is a folder.
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing key leaves `into` as it was and is no problem. Kinds are not converted: 1 is not taken
// for true, nor 3.0 for a whole number.
template <typename T>
void Take(const nlohmann::json& j, const char* key, T& into, std::string* problems) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  const bool fits = std::is_same_v<T, bool>          ? it->is_boolean()
                    : std::is_same_v<T, int>         ? it->is_number_integer()
                    : std::is_same_v<T, std::string> ? it->is_string()
                                                     : false;
  if (fits) {
    into = it->template get<T>();
  } else if (problems) {
    *problems += std::string(problems->empty() ? "" : "; ") + "\"" + key + "\" is not a " +
                 (std::is_same_v<T, bool>  ? "true or false"
                  : std::is_same_v<T, int> ? "whole number"
                                           : "text");
  }
}

}  // namespace

const Settings& CurrentSettings() {
  return Current();
}

void InstallSettings(const Settings& settings) {
  Current() = settings;
}

void ChangeSettings(const std::function<void(Settings&)>& edit) {
  Settings next = Current();
  edit(next);
  next.musicVolume = std::clamp(next.musicVolume, 0, Settings::kMaxVolume);
  next.effectsVolume = std::clamp(next.effectsVolume, 0, Settings::kMaxVolume);
  // Compared after clamping: raising a volume from 100 to 110 gives 100 again, so no listener is
  // called.
  if (next == Current()) return;
  Current() = next;
  // A listener may come or go while told; walk a copy of the ids.
  std::vector<int> ids;
  for (const auto& [id, fn] : Listeners()) ids.push_back(id);
  // Each id is looked up again, so a listener destroyed during the round is skipped and one added
  // during it waits for the next change. Current() is read at each call: when a listener changes
  // the settings itself, those still to be told get the newest values.
  for (int id : ids)
    if (auto it = Listeners().find(id); it != Listeners().end()) it->second(Current());
}

SettingsListener::SettingsListener(std::function<void(const Settings&)> onChange) {
  // Ids count up and are not reused, so an id copied by ChangeSettings cannot come to mean a newer
  // listener.
  static int next = 0;
  id_ = ++next;
  Listeners()[id_] = std::move(onChange);
}

SettingsListener::~SettingsListener() {
  Listeners().erase(id_);
}

nlohmann::json SettingsToJson(const Settings& s) {
  nlohmann::json j = {
      {"musicVolume", s.musicVolume},     {"effectsVolume", s.effectsVolume},
      {"fullscreen", s.fullscreen},       {"hints", s.hints},
      {"reducedMotion", s.reducedMotion}, {"vibration", s.vibration},
      {"language", s.language},
  };
  // Left out when unset; SettingsFromJson reads the missing key back as unset.
  if (s.window)
    j["window"] = {{"x", s.window->x},
                   {"y", s.window->y},
                   {"width", s.window->width},
                   {"height", s.window->height}};
  return j;
}

Settings SettingsFromJson(const nlohmann::json& j, std::string* problems) {
  Settings s;
  if (!j.is_object()) {
    if (problems) *problems = "not a JSON object";
    return s;
  }
  Take(j, "musicVolume", s.musicVolume, problems);
  Take(j, "effectsVolume", s.effectsVolume, problems);
  // Clamping adds nothing to `problems`: 150 becomes 100 and -5 becomes 0.
  s.musicVolume = std::clamp(s.musicVolume, 0, Settings::kMaxVolume);
  s.effectsVolume = std::clamp(s.effectsVolume, 0, Settings::kMaxVolume);
  Take(j, "fullscreen", s.fullscreen, problems);
  Take(j, "hints", s.hints, problems);
  Take(j, "reducedMotion", s.reducedMotion, problems);
  Take(j, "vibration", s.vibration, problems);
  Take(j, "language", s.language, problems);
  // The window is taken whole or not at all. A missing x or y counts as 0, but a missing width or
  // height stays 0 and fails the size check. `wrong` only records that a part had the wrong kind;
  // the caller gets one message for the whole window.
  if (const auto w = j.find("window"); w != j.end()) {
    WindowPlace place;
    std::string wrong;
    if (w->is_object()) {
      Take(*w, "x", place.x, &wrong);
      Take(*w, "y", place.y, &wrong);
      Take(*w, "width", place.width, &wrong);
      Take(*w, "height", place.height, &wrong);
    }
    if (w->is_object() && wrong.empty() && place.width > 0 && place.height > 0)
      s.window = place;
    else if (problems)
      *problems +=
          std::string(problems->empty() ? "" : "; ") + "\"window\" is not a place with a size";
  }
  return s;
}

std::string DefaultConfigDir() {
  // A relative XDG_CONFIG_HOME is invalid by the base-directory rules.
  if (std::string xdg = Env("XDG_CONFIG_HOME"); !xdg.empty() && xdg.front() == '/')
    return xdg + "/gemfall";
  if (std::string home = Home(); !home.empty()) return home + "/.config/gemfall";
  return {};
}

// Trailing slashes go, but a lone "/" stays: "/cfg//" becomes "/cfg".
SettingsFile::SettingsFile(std::string dir) : dir_(std::move(dir)) {
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
  path_ = dir_ + "/settings.json";
}

Settings SettingsFile::Load() {
  movedAside_.clear();
  notice_.clear();
  playerNotice_ = nullptr;
  static constexpr const char* kUnreadable =
      TrNoop("The settings could not be read: the defaults are used.");
  // A few hundred bytes are written; anything that is not a plain file of
  // at most a MiB is not ours. It is left where it is (a FIFO would make
  // reading it wait for ever) and the next save puts a good file in its place.
  constexpr size_t kMaxBytes = size_t{1} << 20;
  std::string text, why;
  ReadFailure failure = ReadFailure::None;
  if (!ReadFileCapped(path_, kMaxBytes, &text, &why, &failure)) {
    // A file that cannot be opened, as on a first start, gives the defaults without a notice;
    // other read failures are reported.
    if (failure != ReadFailure::Open) {
      notice_ = "The settings could not be read (" + why + "), so the defaults are used.";
      playerNotice_ = kUnreadable;
    }
    return {};
  }
  // With exceptions turned off, bad JSON comes back as a discarded value and falls through to the
  // move aside below, as does valid JSON that is not an object.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_discarded() && j.is_object()) {
    std::string problems;
    Settings s = SettingsFromJson(j, &problems);
    if (!problems.empty()) {
      notice_ = "Some settings in " + path_ + " were not understood (" + problems +
                "); those are at their defaults.";
      playerNotice_ = TrNoop("Some settings were not understood: those are at their defaults.");
    }
    return s;
  }
  // Kept for whoever wants to see what was in it; the next save writes a
  // good file in its place.
  std::string aside = path_ + ".damaged";
  // Looks for a free name: ".damaged", then ".damaged-2" up to ".damaged-99". If all are taken,
  // the rename replaces the last.
  for (int n = 2; access(aside.c_str(), F_OK) == 0 && n < 100; ++n)
    aside = path_ + ".damaged-" + std::to_string(n);
  if (std::rename(path_.c_str(), aside.c_str()) == 0) {
    movedAside_ = aside;
    notice_ =
        "The settings could not be read, so the defaults are used. The old file was kept as " +
        aside + ".";
  } else {
    notice_ = "The settings in " + path_ + " could not be read, so the defaults are used.";
  }
  playerNotice_ = kUnreadable;
  return {};
}

bool SettingsFile::Save(const Settings& settings, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!MakeDirs(dir_)) return fail("the folder " + dir_ + " cannot be made");
  const std::string text = SettingsToJson(settings).dump(2) + "\n";
  const std::string temp = path_ + ".new";
  // Whatever is in the way (a left-over, a link somebody put there) goes,
  // without being followed: the new file is always one of our own.
  unlink(temp.c_str());
  // O_EXCL makes the open fail if the name has come back since the unlink, and 0600 keeps the file
  // to its owner.
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail(temp + " cannot be written (" + std::strerror(errno) + ")");
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // close and unlink may change errno, so it is kept for the message.
      const int err = errno;
      close(fd);
      unlink(temp.c_str());
      return fail(temp + " cannot be written (" + std::strerror(err) + ")");
    }
    done += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  const bool synced = fsync(fd) == 0;
  close(fd);
  if (!synced || std::rename(temp.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    return fail(path_ + " cannot be replaced (" + std::strerror(err) + ")");
  }
  // The rename itself lasts once the folder is on disk.
  if (const int dirFd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

}  // namespace gf
