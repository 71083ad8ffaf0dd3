// The update manifest the pet fetches from the update server: the released version, its notes
// and one download per platform. Fetching, checksums and installing are the host's business.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tailwick/json/json.h"
#include "tailwick/platform/result.h"

namespace tailwick {

struct PlatformRelease {
  std::string url;     // vet with VersionComparator::isAllowedDownloadURL before use
  std::string sha256;  // the download's checksum as text, not interpreted here

  bool operator==(const PlatformRelease&) const = default;
};

struct UpdateManifest {
  std::string version;  // compare with VersionComparator
  std::string releaseNotes;
  std::optional<std::string> publishedAt;  // not interpreted
  PlatformRelease mac;
  PlatformRelease windows;

  bool operator==(const UpdateManifest&) const = default;
};

// Fail with the reader's description for a missing key ("version", "releaseNotes", "mac",
// "windows", "url", "sha256") or a value of the wrong JSON type. "publishedAt" may be missing or
// null; keys nobody reads are ignored.
Result<PlatformRelease> readPlatformRelease(const Json& value, const std::string& path);
Result<UpdateManifest> readUpdateManifest(const Json& value);
Result<UpdateManifest> decodeUpdateManifest(std::string_view bytes);

// The same keys; "publishedAt" is left out when absent.
Json toJson(const PlatformRelease& release);
Json toJson(const UpdateManifest& manifest);
// Compact JSON text; fails only for text that is not valid UTF-8.
Result<std::string> encodeUpdateManifest(const UpdateManifest& manifest);

}  // namespace tailwick
