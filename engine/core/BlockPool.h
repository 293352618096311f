#pragma once
// Small blocks reused by size. What the engine makes and frees in numbers while a game plays
// (sequence frames and their states, tweens) comes from here: a freed block waits for the next
// request of its size, so once the game has warmed up they cost the heap nothing. Only the
// game's thread uses it, like the rest of the engine.
#include <cstddef>

namespace engine::BlockPool {

// Blocks up to this many bytes are reused; larger ones come from the heap and go back to it.
constexpr std::size_t kLargestPooled = 512;

void* Allocate(std::size_t size);
// size: the same as when the block was allocated.
void Free(void* block, std::size_t size) noexcept;

// For containers and shared pointers made with std::allocate_shared.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine::BlockPool
