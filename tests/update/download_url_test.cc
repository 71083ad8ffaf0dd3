#include <gtest/gtest.h>

#include "support/scoped_environment.h"
#include "tailwick/update/url_parts.h"
#include "tailwick/update/version_comparator.h"

namespace tailwick {
namespace {

using testing::ScopedEnvironment;

TEST(AllowedReleaseHosts, AreTheBuildSettings) {
  const auto hosts = VersionComparator::allowedReleaseHosts();
  EXPECT_EQ(hosts[0], "tailwick.app");
  EXPECT_EQ(hosts[1], "api.tailwick.app");
}

TEST(IsAllowedDownloadURL, TakesOnlySecureAddressesOfTheReleaseHosts) {
  ScopedEnvironment unset("TAILWICK_UPDATE_URL", std::nullopt);
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://tailwick.app/downloads/Tailwick-1.2.0.dmg", true},
      {"https://api.tailwick.app/v1/releases/latest.zip", true},
      {"HTTPS://TAILWICK.APP/Tailwick.dmg", true},
      {"https://Api.Tailwick.App", true},
      {"https://tailwick.app:8443/Tailwick.dmg", true},
      {"https://tailwick.app:/x", true},
      {"https://user:secret@tailwick.app/x", true},
      {"https://tailwick.app?x=1", true},
      {"http://tailwick.app/Tailwick.dmg", false},
      {"ftp://tailwick.app/Tailwick.dmg", false},
      {"https://tailwick.app@evil.example/Tailwick.dmg", false},
      {"https://tailwick.app:443@evil.example/", false},
      {"https://a@b@tailwick.app/", false},
      {"https://tailwick.app./Tailwick.dmg", false},
      {"https://downloads.tailwick.app/x", false},
      {"https://tailwick.app.evil.example/x", false},
      {"https://eviltailwick.app/x", false},
      {"https://evil.example/tailwick.app", false},
      {"https://evil.example#@tailwick.app", false},
      {"https://evil.example\\@tailwick.app/", false},
      {"https://tailwick%2Eapp/", false},
      {"https://tailwick.app:443x/", false},
      {"https://[::1]/x", false},
      {"https://127.0.0.1/x", false},
      {"https://localhost/x", false},
      {" https://tailwick.app/x", false},
      {"https://tailwick.app/x y", false},
      {"https:tailwick.app/x", false},
      {"https:///tailwick.app/x", false},
      {"tailwick.app/x", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(VersionComparator::isAllowedDownloadURL(c.url), c.allowed);
  }
}

TEST(IsAllowedDownloadURL, AllowsLoopbackOverEitherWebSchemeOnlyForLocalTesting) {
  const struct {
    const char* url;
    bool withoutVariable;
    bool withVariable;
  } cases[] = {
      {"http://127.0.0.1:8080/Tailwick.dmg", false, true},
      {"https://127.0.0.1/Tailwick.dmg", false, true},
      {"http://localhost:8000/Tailwick.zip", false, true},
      {"HTTP://LOCALHOST/Tailwick.zip", false, true},
      {"ftp://127.0.0.1/Tailwick.dmg", false, false},
      {"file://localhost/Tailwick.dmg", false, false},
      {"http://127.0.0.2/Tailwick.dmg", false, false},
      {"http://localhost.evil.example/x", false, false},
      {"http://tailwick.app/x", false, false},
      {"https://tailwick.app/x", true, true},
  };
  for (const std::optional<std::string>& variable :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("http://127.0.0.1:8080/manifest.json")}) {
    ScopedEnvironment environment("TAILWICK_UPDATE_URL", variable);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.url) + " with the variable " + variable.value_or("unset"));
      EXPECT_EQ(VersionComparator::isAllowedDownloadURL(c.url),
                variable ? c.withVariable : c.withoutVariable);
    }
  }
}

TEST(ParseURL, FindsTheHostAfterTheUserInformation) {
  const struct {
    const char* url;
    std::optional<URLParts> parts;
  } cases[] = {
      {"https://tailwick.app/x", URLParts{"https", "tailwick.app", std::nullopt}},
      {"https://me:pw@evil.example:8443/x?y#z", URLParts{"https", "evil.example", "8443"}},
      {"http://[::1]:80/", URLParts{"http", "::1", "80"}},
      {"mailto:someone@tailwick.app", URLParts{"mailto", std::nullopt, std::nullopt}},
      {"https://", URLParts{"https", "", std::nullopt}},
      {"https://[::1/", std::nullopt},
      {"https://host:port/", std::nullopt},
      {"1https://host/", std::nullopt},
      {"://host/", std::nullopt},
      {"https://h\u00f6st/", std::nullopt},
      {"https://host/\x7f", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(parseURL(c.url), c.parts);
  }
}

}  // namespace
}  // namespace tailwick
