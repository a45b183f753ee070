#pragma once

#include <cstdint>

namespace gf::test {

// Counts the heap allocations made on the calling thread while it lives.
// The global operator new of this test program is replaced
// (counting_allocator.cpp); other threads are not counted.
class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  uint64_t count() const;

 private:
  uint64_t start_;
  bool wasCounting_;
};

}  // namespace gf::test
