// Whether the process keeps a freed large block for reuse, as frame loops want, instead of handing
// it back to the system.
#pragma once

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace tailwick::testing {

// A block the size of a few large frame buffers: mapped on its own, and unmapped again when freed,
// under the allocator's defaults.
inline constexpr std::size_t kLargeBlock = std::size_t{4} << 20;

// Allocates, touches and frees one large block; fails the test where the block was mapped on its
// own or went back to the system.
inline void expectFreedLargeBlockKept() {
  const struct mallinfo2 before = mallinfo2();
  void* block = std::malloc(kLargeBlock);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kLargeBlock);
  EXPECT_EQ(mallinfo2().hblkhd, before.hblkhd) << "the block was mapped on its own";
  std::free(block);
  EXPECT_GE(mallinfo2().fordblks, kLargeBlock) << "the freed block went back to the system";
}

}  // namespace tailwick::testing
