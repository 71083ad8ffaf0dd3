// Keeping freed memory in the process for the next frame.
//
// A frame loop allocates and frees the same large pixel buffers many times a second. Left to its
// defaults the C library hands such blocks back to the system on each free (it unmaps them, or
// trims the top of the heap once enough is free there), and each new buffer then takes a page
// fault for every 4 KiB it touches: on a virtual machine that costs more than drawing the frame.
#pragma once

#include <cstddef>

namespace tailwick::platform {

// Blocks up to this size come from the heap and are reused rather than mapped afresh.
inline constexpr std::size_t kReusedBlockSize = std::size_t{32} << 20;
// Free memory at the top of the heap is handed back only beyond this much.
inline constexpr std::size_t kKeptFreeMemory = std::size_t{64} << 20;

// Makes freed blocks stay in the process for reuse, within the limits above: the process keeps at
// most its own peak of heap memory. Process-wide and safe from any thread; call once at start-up.
// Where the allocator offers no such setting (another C library, a sanitizer's allocator) it
// changes nothing and returns false.
bool keepFreedMemoryForReuse();

}  // namespace tailwick::platform
