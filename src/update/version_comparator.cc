#include "tailwick/update/version_comparator.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "tailwick/text/unicode_text.h"
#include "tailwick/text/utf8.h"
#include "tailwick/update/url_parts.h"

#ifndef TAILWICK_RELEASE_HOST
#error "TAILWICK_RELEASE_HOST names the product's web host; the build sets it"
#endif
#ifndef TAILWICK_RELEASE_API_HOST
#error "TAILWICK_RELEASE_API_HOST names the update service's API host; the build sets it"
#endif

namespace tailwick::VersionComparator {
namespace {

constexpr std::string_view kUpdateURLVariable = "TAILWICK_UPDATE_URL";
constexpr std::string_view kLoopbackHosts[] = {"127.0.0.1", "localhost"};
constexpr std::string_view kReleaseHosts[] = {TAILWICK_RELEASE_HOST, TAILWICK_RELEASE_API_HOST};

std::string asciiLowercased(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

bool isASCIIDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number a version piece starts with: its leading characters that are numbers, read as a
// base-10 integer; 0 when there are none, when they are not ASCII digits or when they overflow.
std::int64_t leadingNumber(std::string_view piece) {
  std::size_t runLength = 0;
  for (const std::string_view character : text::characters(piece)) {
    const text::DecodedCodePoint first = text::decodeCodePoint(character, 0);
    if (!first.valid || !text::isNumeric(first.codePoint)) break;
    runLength += character.size();
  }
  const std::string_view run = piece.substr(0, runLength);
  if (run.empty() || !isASCIIDigits(run)) return 0;
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), number);
  if (error != std::errc() || end != run.data() + run.size()) return 0;
  return number;
}

}  // namespace

std::array<std::string_view, 2> allowedReleaseHosts() {
  static const std::array<std::string, 2> lowered = {asciiLowercased(kReleaseHosts[0]),
                                                     asciiLowercased(kReleaseHosts[1])};
  return {lowered[0], lowered[1]};
}

std::vector<std::int64_t> parse(std::string_view version) {
  std::string text = text::trimmed(version);
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.erase(0, 1);
  std::vector<std::int64_t> numbers;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t dot = rest.find('.');
    const std::string_view piece = rest.substr(0, dot);
    if (!piece.empty()) numbers.push_back(leadingNumber(piece));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  return numbers;
}

bool isNewer(std::string_view version, std::string_view other) {
  const std::vector<std::int64_t> mine = parse(version);
  const std::vector<std::int64_t> theirs = parse(other);
  for (std::size_t index = 0; index < std::max(mine.size(), theirs.size()); ++index) {
    const std::int64_t a = index < mine.size() ? mine[index] : 0;
    const std::int64_t b = index < theirs.size() ? theirs[index] : 0;
    if (a != b) return a > b;
  }
  return false;
}

bool isAllowedDownloadURL(std::string_view url) {
  const std::optional<URLParts> parts = parseURL(url);
  if (!parts) return false;
  const std::string scheme = asciiLowercased(parts->scheme);
  const std::string host = asciiLowercased(parts->host.value_or(""));
  const bool loopback = std::find(std::begin(kLoopbackHosts), std::end(kLoopbackHosts), host) !=
                        std::end(kLoopbackHosts);
  if (loopback && std::getenv(std::string(kUpdateURLVariable).c_str())) {
    return scheme == "http" || scheme == "https";
  }
  if (scheme != "https") return false;
  const auto hosts = allowedReleaseHosts();
  return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

}  // namespace tailwick::VersionComparator
