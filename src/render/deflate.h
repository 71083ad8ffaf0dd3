// A small zlib-stream compressor for the PNG writer: one deflate block with the fixed Huffman
// codes and greedy LZ77 matching over a 32 KiB window. It trades some size for having no
// dependency; any inflater reads its output.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tailwick::render {

// The zlib stream (header, deflate data, Adler-32) of `data`, appended to `out`.
void appendZlibStream(std::span<const std::uint8_t> data, std::string& out);

std::uint32_t adler32(std::span<const std::uint8_t> data);
// CRC-32 (the PNG and zip polynomial) of `data`, continuing from `crc` (0 to start).
std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);

}  // namespace tailwick::render
