#pragma once

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace gf::test {

// The process's resident set in KiB, as the kernel counts it.
inline long ResidentKib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the program holds from glibc's heap at this moment.
inline long HeapInUse() {
  return static_cast<long>(mallinfo2().uordblks);
}

// The sanitizers keep freed memory in quarantine and allocate outside
// glibc's heap, so only counts of objects mean anything there.
inline bool MemoryMeasurable() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return true;
#endif
}

}  // namespace gf::test
