// The parts of an absolute URL that decide where a download comes from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tailwick {

struct URLParts {
  std::string scheme;               // as written
  std::optional<std::string> host;  // as written; an IP literal without its brackets
  std::optional<std::string> port;  // the digits after the host's ":", possibly none

  bool operator==(const URLParts&) const = default;
};

// Reads an absolute URL, scheme ":" ["//" [userinfo "@"] host [":" port]] path-and-rest, as
// RFC 3986 spells it. The host is what follows the user information, so "https://a.b@c.d/"
// names c.d. Nothing for a text that is not such a URL: a character outside the URL alphabet
// (white space, control characters, non-ASCII, "\", quotes, braces, ...), a missing or
// malformed scheme, more than one "@" in the authority, an unclosed "[", or a port that is not
// digits. Without "//" there is no host.
std::optional<URLParts> parseURL(std::string_view text);

}  // namespace tailwick
