#include "store/data_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/tr.h"

namespace gf {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Only an absolute home: a relative one would put the saves wherever the
// game happened to be started.
std::string HomeDir() {
  if (std::string home = Env("HOME"); !home.empty() && home.front() == '/') return home;
  // Services and some containers run without HOME (or with a wrong one); the
  // password entry still knows where the account lives.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

bool IsDir(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string ReplacePath(std::string text, const std::string& path) {
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
  return text;
}

std::string TrWithPath(const char* format, const std::string& path) {
  return ReplacePath(Tr(format), path);
}

bool EnsureDataDir(const std::string& dir, std::string* error, std::string* shown) {
  std::string ignored;
  if (!shown) shown = &ignored;
  if (dir.empty()) {
    *error = "no data folder could be found (HOME is not set, or not an absolute path)";
    return false;
  }
  if (IsDir(dir)) return true;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = dir.find('/', pos + 1);
    std::string prefix = dir.substr(0, pos);
    if (prefix.empty() || IsDir(prefix)) continue;
    if (mkdir(prefix.c_str(), 0700) != 0 && !(errno == EEXIST && IsDir(prefix))) {
      const int err = errno;
      *error = err == EEXIST
                   ? prefix + " is in the way: it is not a folder"
                   : "the folder " + prefix + " cannot be created (" + std::strerror(err) + ")";
      if (err == EEXIST) *shown = TrWithPath(TrNoop("%s is in the way: it is not a folder"), prefix);
      return false;
    }
  }
  if (!IsDir(dir)) {
    *error = dir + " is not a folder";
    *shown = TrWithPath(TrNoop("%s is not a folder"), dir);
    return false;
  }
  return true;
}

std::string ResolveDataDir(std::optional<std::string> flag) {
  std::string dir;
  if (flag && !flag->empty()) {
    dir = *flag;
  } else if (std::string env = Env("GEMFALL_DATA_DIR"); !env.empty()) {
    dir = env;
  } else if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and
    // would put the saves wherever the game happened to be started.
    dir = xdg + "/gemfall";
  } else if (std::string home = HomeDir(); !home.empty()) {
    dir = home + "/.local/share/gemfall";
  } else {
    return {};
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::string ignored;
  EnsureDataDir(dir, &ignored);
  return dir;
}

}  // namespace gf
