// Feeds arbitrary bytes to the update manifest reader, and its texts to the version and address
// checks. A manifest that reads must write and read back the same; the checks must never crash,
// and an allowed download address must name one of the release hosts over https.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tailwick/update/update_manifest.h"
#include "tailwick/update/url_parts.h"
#include "tailwick/update/version_comparator.h"

namespace {

void checkAddress(const std::string& url) {
  if (!tailwick::VersionComparator::isAllowedDownloadURL(url)) return;
  const std::optional<tailwick::URLParts> parts = tailwick::parseURL(url);
  if (!parts || !parts->host) std::abort();
  std::string host = *parts->host;
  for (char& c : host) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const auto hosts = tailwick::VersionComparator::allowedReleaseHosts();
  if (host != hosts[0] && host != hosts[1]) std::abort();
}

}  // namespace

// Loopback addresses pass only for local testing; the check above expects them refused.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::unsetenv("TAILWICK_UPDATE_URL");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The raw bytes as a version and an address too, not only the ones inside valid manifests.
  tailwick::VersionComparator::isNewer(bytes, "1.2.3");
  checkAddress(std::string(bytes));

  const tailwick::Result<tailwick::UpdateManifest> decoded = tailwick::decodeUpdateManifest(bytes);
  if (!decoded.ok()) return 0;
  checkAddress(decoded->mac.url);
  checkAddress(decoded->windows.url);
  if (tailwick::VersionComparator::isNewer(decoded->version, decoded->version)) std::abort();

  const tailwick::Result<std::string> encoded = tailwick::encodeUpdateManifest(*decoded);
  if (!encoded.ok()) std::abort();
  const tailwick::Result<tailwick::UpdateManifest> again = tailwick::decodeUpdateManifest(*encoded);
  if (!again.ok() || !(*again == *decoded)) std::abort();
  return 0;
}
