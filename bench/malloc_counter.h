#pragma once
// Counts every heap allocation of the benchmark program, the libraries' (SDL,
// Box2D, SQLite, libcurl) included: the C allocation functions below replace
// the C library's for the whole process and forward to its own, bumping one
// counter for each allocation (free is not counted). Operator new goes
// through malloc, so it is counted too. Include this header from exactly one
// source file of a program (a benchmark's own file), instead of
// alloc_counter.h.
#include <atomic>
#include <cstddef>

namespace bench {
/// Allocations (malloc, calloc, realloc, aligned forms) made so far, by every thread.
inline std::atomic<long long> gAllocations{0};
}  // namespace bench

using bench::gAllocations;

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
  return memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
  void* p = memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) noexcept {
  __libc_free(p);
}
}
