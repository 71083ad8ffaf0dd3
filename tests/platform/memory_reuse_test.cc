#include "tailwick/platform/memory_reuse.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace tailwick::platform {
namespace {

// A block the size of a few large frame buffers: mapped on its own, and unmapped again when
// freed, under the allocator's defaults.
constexpr std::size_t kBlock = std::size_t{4} << 20;

TEST(MemoryReuseTest, AFreedLargeBlockStaysInTheHeapForTheNextOne) {
  if (!keepFreedMemoryForReuse()) GTEST_SKIP() << "the allocator has no such setting here";
  const struct mallinfo2 before = mallinfo2();
  void* block = std::malloc(kBlock);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kBlock);
  EXPECT_EQ(mallinfo2().hblkhd, before.hblkhd) << "the block was mapped on its own";
  std::free(block);
  EXPECT_GE(mallinfo2().fordblks, kBlock) << "the freed block went back to the system";
}

}  // namespace
}  // namespace tailwick::platform
