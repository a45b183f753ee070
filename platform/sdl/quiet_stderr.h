#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace gf::sdl {

// What the libraries print while it lives is held back, then passed on by
// Release(), without the lines that name `drop` when one is given: while the
// video starts, a library's complaint may or may not be followed by our own
// clearer line, and only then is it noise.
class HeldStderr {
 public:
  HeldStderr() {
    std::fflush(stderr);
    held_ = std::tmpfile();
    saved_ = held_ ? dup(STDERR_FILENO) : -1;
    if (saved_ >= 0) dup2(fileno(held_), STDERR_FILENO);
  }
  ~HeldStderr() { Release(); }
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;

  void Release(const char* drop = nullptr) {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
      std::rewind(held_);
      char line[1024];
      while (std::fgets(line, sizeof line, held_))
        if (!drop || (!std::strstr(line, drop) && std::strcmp(line, "\n") != 0))
          std::fputs(line, stderr);
    }
    if (held_) std::fclose(held_);
    held_ = nullptr;
  }

 private:
  std::FILE* held_ = nullptr;
  int saved_ = -1;
};

// The libraries below SDL print their own complaints straight to stderr
// (no sound card, no display); where the player gets our one clear line
// instead, what they print while it lives is dropped.
class QuietStderr : public HeldStderr {
 public:
  ~QuietStderr() { Release(""); }
};

}  // namespace gf::sdl
