/*
 * Trims, case-maps, classifies and splits UTF-8 text by code point rather than by byte. The string
 * functions walk forward with decodeCodePoint and advance by the length it reports, while the
 * trims and the line splitter test each code point against the two range tables. Invalid bytes
 * count as content: they stop a trim, pass through case mapping and never end a line.
 */
#include "tailwick/text/unicode_text.h"

#include <utf8proc.h>
#include <algorithm>

#include "tailwick/text/utf8.h"

namespace tailwick::text {
namespace {

// Both ends are inclusive, so a single code point is a range whose ends are equal.
struct CodePointRange {
  char32_t first;
  char32_t last;
};

// The White_Space property of the Unicode Character Database (PropList.txt).
constexpr CodePointRange kWhiteSpace[] = {
    {0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0}, {0x1680, 0x1680},
    {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
};

// Line feed, vertical tab, form feed, carriage return, next line, line and paragraph separator.
constexpr CodePointRange kNewlines[] = {
    {0x000A, 0x000D},
    {0x0085, 0x0085},
    {0x2028, 0x2029},
};

template <std::size_t N>
bool inRanges(const CodePointRange (&ranges)[N], char32_t codePoint) {
  return std::any_of(std::begin(ranges), std::end(ranges), [codePoint](const CodePointRange& r) {
    return codePoint >= r.first && codePoint <= r.last;
  });
}

// Trims code points matching `strip` from both ends; invalid bytes are never stripped.
template <typename Predicate>
std::string trimmedBy(std::string_view text, Predicate strip) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const DecodedCodePoint step = decodeCodePoint(text, begin);
    if (!step.valid || !strip(step.codePoint)) break;
    begin += step.length;
  }
  // Walk forward once more to find where the last kept code point ends.
  std::size_t end = begin;
  // For "a b " the end moves to 1, then 3, and the last space leaves it there, so inner blanks
  // survive. Text that is all blanks skips this loop and gives an empty string.
  for (std::size_t offset = begin; offset < text.size();) {
    const DecodedCodePoint step = decodeCodePoint(text, offset);
    offset += step.length;
    if (!step.valid || !strip(step.codePoint)) end = offset;
  }
  return std::string(text.substr(begin, end - begin));
}

template <typename Mapping>
std::string mapped(std::string_view text, Mapping map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const DecodedCodePoint step = decodeCodePoint(text, offset);
    if (step.valid) {
      appendCodePoint(out,
                      static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(step.codePoint))));
    } else {
      // Copies one byte, which relies on an invalid step having length 1.
      out += text[offset];
    }
    offset += step.length;
  }
  return out;
}

}  // namespace

bool isWhiteSpace(char32_t codePoint) { return inRanges(kWhiteSpace, codePoint); }

bool isNewline(char32_t codePoint) { return inRanges(kNewlines, codePoint); }

// Wider than decimal digits: letter numbers such as Ⅷ and others such as ½ count too.
bool isNumeric(char32_t codePoint) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(codePoint))) {
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

std::string trimmed(std::string_view text) { return trimmedBy(text, isWhiteSpace); }

// A line break stops the trim, so " \n a " becomes "\n a".
std::string trimmedOfSpaces(std::string_view text) {
  return trimmedBy(text, [](char32_t c) { return isWhiteSpace(c) && !isNewline(c); });
}

// Trimming comes first so leading blanks don't use up the count; the cut itself may still end in a
// blank, as "ab cd" at 3 gives "ab ".
std::string clipped(std::string_view text, std::size_t count) {
  return firstCharacters(trimmed(text), count);
}

std::string lowercased(std::string_view text) { return mapped(text, utf8proc_tolower); }

std::string uppercased(std::string_view text) { return mapped(text, utf8proc_toupper); }

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t lineStart = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const DecodedCodePoint step = decodeCodePoint(text, offset);
    if (!step.valid || !isNewline(step.codePoint)) {
      offset += step.length;
      continue;
    }
    lines.emplace_back(text.substr(lineStart, offset - lineStart));
    offset += step.length;
    // CR LF is one break; otherwise "a\r\nb" would gain an empty line in the middle.
    if (step.codePoint == U'\r' && offset < text.size() && text[offset] == '\n') ++offset;
    lineStart = offset;
  }
  // Added unconditionally, so empty text yields one empty line and "a\n" yields "a" and "".
  lines.emplace_back(text.substr(lineStart));
  return lines;
}

// Every break kind taken out by splitLines comes back as a plain line feed.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace tailwick::text
