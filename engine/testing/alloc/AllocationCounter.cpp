/*
 * Replaces operator new and delete and, without the address sanitizer, malloc and its kin, so that
 * an allocation is tallied before its memory is requested. Each tally is kept twice, in an atomic
 * for the process and in a plain counter for the thread. The counting functions also print a call
 * stack while tracing is on and its budget lasts. Frees are not counted, so the totals only grow,
 * and a measurement is the difference between two readings.
 */
#include "engine/testing/alloc/AllocationCounter.h"

#include <execinfo.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Constant initial values make these usable by allocations that run before main. Relaxed order is
// enough, since no other data is published through them.
std::atomic<uint64_t> gNews{0}, gMallocs{0};
thread_local uint64_t tNews = 0, tMallocs = 0;
std::atomic<int> gTraceLeft{0};
std::atomic<bool> gTracing{false};
thread_local bool tInTrace = false;

void Trace() {
  if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
  // fetch_sub returns the value before the subtraction, so a budget of 2 prints at 2 and 1 and
  // stops at 0.
  if (gTraceLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
  // An allocation made in here is still counted, but the flag keeps it from tracing itself and
  // recursing without end.
  tInTrace = true;  // backtrace may allocate itself
  void* frames[24];
  const int n = backtrace(frames, 24);
  // Writes straight to descriptor 2, whereas backtrace_symbols would return an allocated array.
  backtrace_symbols_fd(frames, n, 2);
  std::fputs("--\n", stderr);
  tInTrace = false;
}

void CountNew() {
  gNews.fetch_add(1, std::memory_order_relaxed);
  ++tNews;
  Trace();
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns malloc: operator new goes through it, uncounted there.
namespace {
void* RawAlloc(size_t n) {
  return std::malloc(n);
}
void* RawAligned(size_t alignment, size_t n) {
  // aligned_alloc wants a size that is a multiple of the alignment: 20 bytes at 16 become 35 / 16
  // * 16 = 32.
  return std::aligned_alloc(alignment, (n + alignment - 1) / alignment * alignment);
}
}  // namespace
bool engine::testing::CountsCAllocations() {
  return false;
}
#else
// The C library's own entry points, which the replacements below call.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {
// operator new takes the C library's own entry, so one allocation counts once.
void* RawAlloc(size_t n) {
  return __libc_malloc(n);
}
void* RawAligned(size_t alignment, size_t n) {
  return __libc_memalign(alignment, n);
}
void CountMalloc() {
  gMallocs.fetch_add(1, std::memory_order_relaxed);
  ++tMallocs;
  Trace();
}
}  // namespace

bool engine::testing::CountsCAllocations() {
  return true;
}

extern "C" {
void* malloc(size_t n) {
  CountMalloc();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  CountMalloc();
  return __libc_calloc(n, size);
}
// Each call counts as one allocation, even when the block shrinks or stays in place.
void* realloc(void* p, size_t n) {
  CountMalloc();
  return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
  CountMalloc();
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
  CountMalloc();
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
  CountMalloc();
  *out = __libc_memalign(alignment, n);
  // Failure is told by the returned error number, with `*out` left null.
  return *out ? 0 : ENOMEM;
}
}
#endif

namespace engine::testing {

// The two loads are separate, so while other threads allocate the pair is not one snapshot.
AllocationCount ProcessAllocations() {
  return {gNews.load(std::memory_order_relaxed), gMallocs.load(std::memory_order_relaxed)};
}

// Unaffected by what other threads allocate, which suits measuring one piece of code.
AllocationCount ThreadAllocations() {
  return {tNews, tMallocs};
}

// Sets only the budget; nothing prints until SetTracing(true), and a later call replaces what was
// left.
void TraceAllocations(int count) {
  gTraceLeft.store(count, std::memory_order_relaxed);
}

void SetTracing(bool on) {
  gTracing.store(on, std::memory_order_relaxed);
}

}  // namespace engine::testing

// NOLINTBEGIN(cppcoreguidelines-owning-memory): the allocator itself
// Every form is replaced, so no allocation meets a delete of another family
// (the address sanitizer would call that a mismatch). Our operator new is the
// C allocator: freeing with free() is right, which the compiler cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  CountNew();
  // A request for zero bytes asks for one, because malloc(0) may return null and would look like a
  // failure here.
  if (void* p = RawAlloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The array forms forward to the single-object forms, which do the counting, so one allocation
// counts once.
void* operator new[](size_t n) {
  return operator new(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  CountNew();
  return RawAlloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t& tag) noexcept {
  return operator new(n, tag);
}
void* operator new(size_t n, std::align_val_t a) {
  CountNew();
  if (void* p = RawAligned(static_cast<size_t>(a), n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n, std::align_val_t a) {
  return operator new(n, a);
}
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  CountNew();
  // Returns null on failure instead of throwing.
  return RawAligned(static_cast<size_t>(a), n ? n : 1);
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t& tag) noexcept {
  return operator new(n, a, tag);
}
// All the deletes end in free, which also accepts blocks from the aligned allocators, so the size
// and alignment arguments can be ignored.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
// NOLINTEND(cppcoreguidelines-owning-memory)
