// Collects a hook payload from standard input without ever holding up the tool that runs the hook.
#pragma once

#include <cstddef>
#include <string>

namespace tailwick::platform {

// The limits hook commands read with.
inline constexpr std::size_t kMaxPayloadBytes = 65536;
inline constexpr int kFirstWaitMilliseconds = 80;
inline constexpr int kLaterWaitMilliseconds = 10;
inline constexpr std::size_t kReadChunkBytes = 4096;

// Reads from `fd` until end of file, an error, `maxBytes`, or a quiet spell: the first wait for
// data lasts `firstTimeoutMs`, every later one kLaterWaitMilliseconds. A terminal is never read.
// Never fails; the bytes may be empty, partial or cut at `maxBytes`.
std::string readAvailableData(int fd, std::size_t maxBytes, int firstTimeoutMs);

// readAvailableData on standard input.
std::string readStdinData(std::size_t maxBytes = kMaxPayloadBytes,
                          int firstTimeoutMs = kFirstWaitMilliseconds);

}  // namespace tailwick::platform
