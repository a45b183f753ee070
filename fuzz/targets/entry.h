#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A broken promise is a crash to libFuzzer, so that it keeps the input.
inline int Judge(const std::string& problem) {
  if (problem.empty()) return 0;
  std::fprintf(stderr, "gemfall fuzz: %s\n", problem.c_str());
  std::abort();
}
