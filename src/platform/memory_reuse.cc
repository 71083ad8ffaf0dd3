#include "tailwick/platform/memory_reuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tailwick::platform {

bool keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  // Setting either value also ends the library's own guessing, which raises both only after a
  // block has already been unmapped and still trims the heap under a frame's two buffers.
  return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kReusedBlockSize)) == 1 &&
         mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeMemory)) == 1;
#else
  return false;
#endif
}

}  // namespace tailwick::platform
