/*
 * Turns on the reuse setting first, then lets a shared helper check that a freed large block is
 * kept.
 */
#include "tailwick/platform/memory_reuse.h"

#include <gtest/gtest.h>

#include "support/freed_memory.h"

namespace tailwick::platform {
namespace {

TEST(MemoryReuseTest, AFreedLargeBlockStaysInTheHeapForTheNextOne) {
  if (!keepFreedMemoryForReuse()) GTEST_SKIP() << "the allocator has no such setting here";
  testing::expectFreedLargeBlockKept();
}

}  // namespace
}  // namespace tailwick::platform
