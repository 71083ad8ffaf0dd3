// Extended grapheme cluster boundaries, from utf8proc's implementation of UAX #29.
#include <utf8proc.h>

#include "tailwick/text/unicode_text.h"
#include "tailwick/text/utf8.h"

namespace tailwick::text {
namespace {

// Calls `onCluster(endOffset)` at the end of every cluster until it returns false.
// An invalid byte is a cluster of its own and resets the break state.
template <typename Visitor>
void forEachClusterEnd(std::string_view text, Visitor onCluster) {
  utf8proc_int32_t breakState = 0;
  utf8proc_int32_t previous = -1;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const DecodedCodePoint step = decodeCodePoint(text, offset);
    if (!step.valid) {
      if (previous >= 0 && !onCluster(offset)) return;
      offset += step.length;
      if (!onCluster(offset)) return;
      previous = -1;
      breakState = 0;
      continue;
    }
    const auto current = static_cast<utf8proc_int32_t>(step.codePoint);
    if (previous >= 0 && utf8proc_grapheme_break_stateful(previous, current, &breakState)) {
      if (!onCluster(offset)) return;
    }
    previous = current;
    offset += step.length;
  }
  if (previous >= 0) onCluster(offset);
}

}  // namespace

std::string firstCharacters(std::string_view text, std::size_t count) {
  if (count == 0) return {};
  std::size_t taken = 0;
  std::size_t end = text.size();
  forEachClusterEnd(text, [&](std::size_t clusterEnd) {
    if (++taken < count) return true;
    end = clusterEnd;
    return false;
  });
  return std::string(text.substr(0, end));
}

std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  forEachClusterEnd(text, [&](std::size_t clusterEnd) {
    pieces.push_back(text.substr(start, clusterEnd - start));
    start = clusterEnd;
    return true;
  });
  return pieces;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  forEachClusterEnd(text, [&](std::size_t) {
    ++count;
    return true;
  });
  return count;
}

}  // namespace tailwick::text
