#include "platform/sdl/paint_bands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

namespace gf::sdl {
namespace {

std::atomic<int> painted[4];

void MarkBand(void*, int band) {
  painted[band].fetch_add(1);
}

// Under a limit on processes no helper thread starts (a window game under
// `prlimit --nproc` stopped with "Resource temporarily unavailable"): every
// band is still painted, once, on the calling thread, frame after frame.
TEST(PaintBands, WithoutHelperThreadsEveryBandIsPaintedOnTheCaller) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The limit does not hold for root: an id no account has, whose
    // processes are only this one.
    if (geteuid() == 0 && (setgid(54321) != 0 || setuid(54321) != 0)) _exit(10);
    const rlimit one{1, 1};
    if (setrlimit(RLIMIT_NPROC, &one) != 0) _exit(11);
    PaintBands bands(4);
    for (int frame = 1; frame <= 3; ++frame) {
      bands.Run(4, &MarkBand, nullptr);
      for (const auto& n : painted)
        if (n.load() != frame) _exit(20 + frame);
    }
    _exit(0);
  }
  int ws = 0;
  ASSERT_EQ(waitpid(pid, &ws, 0), pid);
  ASSERT_TRUE(WIFEXITED(ws)) << "the child died of signal " << WTERMSIG(ws);
  EXPECT_EQ(WEXITSTATUS(ws), 0)
      << "10/11: the limit could not be set; 2x: a band missing at frame x";
}

}  // namespace
}  // namespace gf::sdl
