#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/pref_store.h"

namespace gf::test {

// A fresh folder under /tmp, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/gemfall-store-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Installs `store` as gf::Prefs() for the lifetime of the guard.
class PrefsGuard {
 public:
  explicit PrefsGuard(PrefStore* store) { SetPrefs(store); }
  ~PrefsGuard() { SetPrefs(nullptr); }
  PrefsGuard(const PrefsGuard&) = delete;
  PrefsGuard& operator=(const PrefsGuard&) = delete;
};

struct ChildResult {
  int exitStatus = -1;     // -1 when the child did not exit normally
  std::string report;      // what the body returned
  std::string stderrText;  // everything the child wrote to stderr
};

// A forked child running a body whose returned text comes back through a
// pipe. For what must not happen in the test process: a lowered file-size
// limit, another user id, a second game on the same file.
class Child {
 public:
  explicit Child(const std::function<std::string()>& body) {
    errFile_ = std::tmpfile();
    if (!errFile_ || pipe(fds_) != 0) return;
    pid_ = fork();
    if (pid_ != 0) {
      close(fds_[1]);
      return;
    }
    close(fds_[0]);
    dup2(fileno(errFile_), STDERR_FILENO);
    const std::string report = body();
    for (size_t done = 0; done < report.size();) {
      const ssize_t n = write(fds_[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) Wait();
    if (errFile_) std::fclose(errFile_);
  }

  ChildResult Wait() {
    ChildResult result;
    if (pid_ <= 0) return result;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds_[0], buf, sizeof buf)) > 0)
      result.report.append(buf, static_cast<size_t>(n));
    close(fds_[0]);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    std::rewind(errFile_);
    while (std::fgets(buf, sizeof buf, errFile_)) result.stderrText += buf;
    return result;
  }

 private:
  pid_t pid_ = -1;
  int fds_[2] = {-1, -1};
  std::FILE* errFile_ = nullptr;
};

inline ChildResult RunInChild(const std::function<std::string()>& body) {
  return Child(body).Wait();
}

// Lines of `text` that contain `part`.
inline int CountLines(const std::string& text, const std::string& part) {
  int count = 0;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    if (text.substr(begin, end - begin).find(part) != std::string::npos) ++count;
    begin = end + 1;
  }
  return count;
}

}  // namespace gf::test
