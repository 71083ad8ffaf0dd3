// Version texts and download addresses of update manifests. Pure functions, safe from any
// thread; isAllowedDownloadURL also looks at the environment.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tailwick::VersionComparator {

// The release hosts of the update service, fixed when the project is built (the CMake settings
// TAILWICK_RELEASE_HOST and TAILWICK_RELEASE_API_HOST), in lower case.
std::array<std::string_view, 2> allowedReleaseHosts();

// The numbers of a version text: trimmed, one leading "v" or "V" dropped, split at "." with empty
// pieces dropped; each piece gives the number its leading digits spell. A piece whose leading
// run of numeric characters is empty, holds digits of another script or does not fit 64 bits
// gives 0. "v1.10.0" gives 1, 10, 0; "2.0.3-beta.1" gives 2, 0, 3, 1; "" and "v" give nothing.
std::vector<std::int64_t> parse(std::string_view version);

// Whether `version` is newer than `other`, comparing numbers position by position with 0 for a
// position a version does not have: 1.2.1 is newer than 1.2; 1.2 and 1.2.0 are equal.
bool isNewer(std::string_view version, std::string_view other);

// Whether a download address may be used: an https URL whose host is one of the two release
// hosts exactly (any case, any port; not a subdomain, not with a trailing dot, not an address).
// When the environment variable TAILWICK_UPDATE_URL is set, even empty, a host of 127.0.0.1 or
// localhost is allowed over http or https, for testing the update flow locally. A text that is
// not a URL is refused.
bool isAllowedDownloadURL(std::string_view url);

}  // namespace tailwick::VersionComparator
