#pragma once
// Heap allocations counted by the binary that links this counter: it replaces
// operator new (every form) and, where the address sanitizer does not own the
// C allocator, malloc and its kin. Link it (target engine_alloc_counter) only
// into the binaries that measure allocations: every allocation of such a
// binary goes through it.

#include <cstdint>

namespace engine::testing {

struct AllocationCount {
  uint64_t news = 0;     // operator new, every form
  uint64_t mallocs = 0;  // malloc, calloc, realloc and the aligned forms
  uint64_t Total() const { return news + mallocs; }
};

// Allocations made so far by the whole process, and by the calling thread.
AllocationCount ProcessAllocations();
AllocationCount ThreadAllocations();

// False where the sanitizer owns malloc: C allocations are then not counted.
bool CountsCAllocations();

// While tracing is on, the call stacks of the next `count` allocations go to
// stderr (for addr2line), to find what allocates.
void TraceAllocations(int count);
void SetTracing(bool on);

}  // namespace engine::testing
