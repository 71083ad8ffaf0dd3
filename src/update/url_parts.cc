#include "tailwick/update/url_parts.h"

namespace tailwick {
namespace {

constexpr std::string_view kGeneralDelimiters = ":/?#[]@";
constexpr std::string_view kSubDelimiters = "!$&'()*+,;=";
constexpr std::string_view kUnreservedMarks = "-._~";

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The characters a URL may hold at all: unreserved, reserved and "%" of escapes.
bool isURLCharacter(char c) {
  return isAlpha(c) || isDigit(c) || c == '%' ||
         kUnreservedMarks.find(c) != std::string_view::npos ||
         kGeneralDelimiters.find(c) != std::string_view::npos ||
         kSubDelimiters.find(c) != std::string_view::npos;
}

bool isSchemeCharacter(char c) {
  return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.';
}

bool isAllDigits(std::string_view text) {
  for (const char c : text) {
    if (!isDigit(c)) return false;
  }
  return true;
}

// host [":" port], the host possibly a bracketed IP literal.
bool readHostAndPort(std::string_view hostPort, URLParts& parts) {
  std::string_view afterHost;
  if (hostPort.starts_with('[')) {
    const std::size_t close = hostPort.find(']');
    if (close == std::string_view::npos) return false;
    parts.host = std::string(hostPort.substr(1, close - 1));
    afterHost = hostPort.substr(close + 1);
  } else {
    const std::size_t colon = hostPort.find(':');
    parts.host = std::string(hostPort.substr(0, colon));
    if (parts.host->find_first_of("[]") != std::string::npos) return false;
    afterHost = colon == std::string_view::npos ? std::string_view() : hostPort.substr(colon);
  }
  if (afterHost.empty()) return true;
  if (afterHost.front() != ':') return false;
  const std::string_view port = afterHost.substr(1);
  if (!isAllDigits(port)) return false;
  parts.port = std::string(port);
  return true;
}

}  // namespace

std::optional<URLParts> parseURL(std::string_view text) {
  for (const char c : text) {
    if (!isURLCharacter(c)) return std::nullopt;
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAlpha(text.front())) return std::nullopt;
  URLParts parts;
  parts.scheme = std::string(text.substr(0, colon));
  for (const char c : parts.scheme) {
    if (!isSchemeCharacter(c)) return std::nullopt;
  }

  const std::string_view rest = text.substr(colon + 1);
  if (!rest.starts_with("//")) return parts;
  std::string_view authority = rest.substr(2);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  const std::size_t at = authority.find('@');
  if (at != std::string_view::npos) {
    // User information cannot hold "@"; a second one leaves the host in doubt.
    if (authority.find('@', at + 1) != std::string_view::npos) return std::nullopt;
    authority.remove_prefix(at + 1);
  }
  if (!readHostAndPort(authority, parts)) return std::nullopt;
  return parts;
}

}  // namespace tailwick
