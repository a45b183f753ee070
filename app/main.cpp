#include <cstdio>
#include <exception>
#include <iostream>
#include <new>

#include "app/app.h"
#include "app/cli.h"

int main(int argc, char** argv) {
  // Out of memory (a limit on the process, a machine that is full) ends the
  // game with one line and status 1, not an abort. fputs, because a stream
  // may want memory to print.
  try {
    gf::AppOptions options;
    if (auto status = gf::ParseCommandLine(argc, argv, options, std::cout, std::cerr))
      return *status;
    options.play.endProcessWhenDone = true;
    return gf::RunApp(options, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fputs("gemfall: out of memory; nothing more could be done\n", stderr);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fputs("gemfall: stopped: ", stderr);
    std::fputs(e.what(), stderr);
    std::fputs("\n", stderr);
  }
  return 1;
}
