#include "engine/core/BlockPool.h"

#include <array>
#include <new>
#include <vector>

// A block waiting in the pool is poisoned, so the address sanitizer still reports a use after
// free of a pooled object, as it would for one given back to the heap.
#if defined(__SANITIZE_ADDRESS__)
#define MERGEDROP_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MERGEDROP_POOL_POISONS 1
#endif
#endif
#ifdef MERGEDROP_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace engine::BlockPool {

namespace {

constexpr std::size_t kGrain = 16;  // the default alignment of new, so every block keeps it
constexpr std::size_t kClasses = kLargestPooled / kGrain;

struct Pools {
  // Free blocks of class i, each (i + 1) * kGrain bytes.
  std::array<std::vector<void*>, kClasses> free;
};

// Never destroyed: objects that outlive every other static may still give their blocks back.
Pools& ThePools() {
  static Pools* pools = new Pools;
  return *pools;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

}  // namespace

void* Allocate(std::size_t size) {
  if (size > kLargestPooled) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  std::vector<void*>& free = ThePools().free[c];
  if (free.empty()) return ::operator new((c + 1) * kGrain);
  void* block = free.back();
  free.pop_back();
#ifdef MERGEDROP_POOL_POISONS
  ASAN_UNPOISON_MEMORY_REGION(block, (c + 1) * kGrain);
#endif
  return block;
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kLargestPooled) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = ClassOf(size);
  try {
    ThePools().free[c].push_back(block);
  } catch (const std::bad_alloc&) {
    ::operator delete(block);
    return;
  }
#ifdef MERGEDROP_POOL_POISONS
  ASAN_POISON_MEMORY_REGION(block, (c + 1) * kGrain);
#endif
}

}  // namespace engine::BlockPool
