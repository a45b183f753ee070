/*
 * Replaces the global operator new and delete so that heap requests can be counted per thread.
 * Each form of new passes through Note, which adds to a thread-local total only while counting is
 * switched on. An AllocationCount switches it on for its lifetime and reports how far the total
 * has moved since its construction.
 */
#include "counting_allocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

thread_local bool tCounting = false;
// Never reset: counts are differences from a remembered start, so nested counters don't disturb
// each other.
thread_local uint64_t tAllocations = 0;

// GEMFALL_ALLOC_TRACE=1 prints the stack of every counted allocation to
// stderr, to find what allocated (build with -g for names).
void Note() {
  if (!tCounting) return;
  ++tAllocations;
  // Read once, at the first counted allocation; later changes to the environment have no effect.
  static const bool trace = std::getenv("GEMFALL_ALLOC_TRACE") != nullptr;
  if (!trace) return;
  tCounting = false;  // backtrace may allocate on its first call
  void* frames[24];
  const int n = backtrace(frames, 24);
  (void)!write(2, "-- allocation\n", 14);
  // Writes straight to the descriptor without calling malloc, unlike backtrace_symbols.
  backtrace_symbols_fd(frames, n, 2);
  tCounting = true;
}

void* Allocate(std::size_t size) {
  Note();
  // malloc(0) may return null, which would be mistaken for exhausted memory here.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Note();
  // The size is rounded up: 20 bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Note();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  Note();
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
// free also releases memory from aligned_alloc, so the alignment isn't needed.
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

namespace gf::test {

AllocationCount::AllocationCount() : start_(tAllocations), wasCounting_(tCounting) {
  tCounting = true;
}

AllocationCount::~AllocationCount() {
  // Restores rather than clears, so an enclosing count carries on after an inner one ends.
  tCounting = wasCounting_;
}

uint64_t AllocationCount::count() const {
  return tAllocations - start_;
}

}  // namespace gf::test
