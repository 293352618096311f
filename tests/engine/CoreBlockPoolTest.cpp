#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/BlockPool.h"

namespace engine {
namespace {

// A freed block serves the next request of its size, and never one that would not fit in it.
TEST(BlockPool, FreedBlocksServeTheirOwnSizeOnly) {
  for (std::size_t size : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{80}, std::size_t{176},
                           BlockPool::kLargestPooled}) {
    SCOPED_TRACE(size);
    void* block = BlockPool::Allocate(size);
    std::memset(block, 0xab, size);
    BlockPool::Free(block, size);
    void* larger = BlockPool::Allocate(size + 16);
    EXPECT_NE(larger, block);
    void* again = BlockPool::Allocate(size);
    EXPECT_EQ(again, block);
    std::memset(again, 0xcd, size);
    BlockPool::Free(again, size);
    BlockPool::Free(larger, size + 16);
  }
}

}  // namespace
}  // namespace engine
