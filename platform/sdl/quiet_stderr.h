#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace gf::sdl {

// The libraries below SDL print their own complaints straight to stderr
// (no sound card, no display); where the player gets our one clear line
// instead, they are sent to /dev/null while it lives.
class QuietStderr {
 public:
  explicit QuietStderr(bool quiet = true) {
    if (!quiet) return;
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace gf::sdl
