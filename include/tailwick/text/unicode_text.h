// Unicode-aware text helpers shared by every area.
//
// All functions take and return UTF-8. Bytes that are not valid UTF-8 are never dropped: each such
// byte counts as one character of its own and is copied through unchanged. None of them fail.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tailwick::text {

// True for the code points of the Unicode White_Space property (line breaks included).
bool isWhiteSpace(char32_t codePoint);

// True for the characters that end a line: LF, CR, VT, FF, NEL, LS and PS.
bool isNewline(char32_t codePoint);

// True for the code points of the general categories Nd, Nl and No (digits of every script,
// letter numerals such as Roman numerals, fractions and circled numbers).
bool isNumeric(char32_t codePoint);

// Removes White_Space characters, line breaks included, from both ends.
std::string trimmed(std::string_view text);

// Removes white space but not line breaks from both ends.
std::string trimmedOfSpaces(std::string_view text);

// The first `count` user-perceived characters (extended grapheme clusters); never cuts inside one.
std::string firstCharacters(std::string_view text, std::size_t count);

// The text cut into its user-perceived characters, in order; views into `text`.
std::vector<std::string_view> characters(std::string_view text);

// How many user-perceived characters the text holds.
std::size_t characterCount(std::string_view text);

// Trims, then keeps the first `count` characters.
std::string clipped(std::string_view text, std::size_t count);

// Unicode simple case mappings, code point by code point.
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

// Splits at every newline character; CR followed by LF is one break. A text ending in a break
// yields an empty last line, and the empty text yields one empty line.
std::vector<std::string> splitLines(std::string_view text);

// Joins with single line feeds.
std::string joinLines(const std::vector<std::string>& lines);

}  // namespace tailwick::text
