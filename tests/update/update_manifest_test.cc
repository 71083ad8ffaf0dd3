#include "tailwick/update/update_manifest.h"

#include <gtest/gtest.h>

namespace tailwick {
namespace {

const char* const kManifest = R"({
  "version": "1.4.0",
  "releaseNotes": "Zoomies are faster.\nNew breeds.",
  "publishedAt": "2025-03-05",
  "mac": {"url": "https://tailwick.app/Tailwick-1.4.0.dmg", "sha256": "ab12"},
  "windows": {"url": "https://tailwick.app/Tailwick-1.4.0.msi", "sha256": "cd34"},
  "linux": {"url": "ignored"}
})";

UpdateManifest expectedManifest() {
  return UpdateManifest{
      .version = "1.4.0",
      .releaseNotes = "Zoomies are faster.\nNew breeds.",
      .publishedAt = "2025-03-05",
      .mac = {"https://tailwick.app/Tailwick-1.4.0.dmg", "ab12"},
      .windows = {"https://tailwick.app/Tailwick-1.4.0.msi", "cd34"},
  };
}

std::string edited(std::string_view from, std::string_view to) {
  std::string text = kManifest;
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(UpdateManifest, DecodesWithOrWithoutAPublicationDate) {
  UpdateManifest undated = expectedManifest();
  undated.publishedAt.reset();
  const struct {
    const char* name;
    std::string text;
    UpdateManifest manifest;
  } cases[] = {
      {"complete", kManifest, expectedManifest()},
      {"no publication date", edited(R"("publishedAt": "2025-03-05",)", ""), undated},
      {"a null publication date", edited(R"("2025-03-05")", "null"), undated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<UpdateManifest> decoded = decodeUpdateManifest(c.text);
    ASSERT_TRUE(decoded.ok()) << decoded.description();
    EXPECT_EQ(*decoded, c.manifest);
  }
}

TEST(UpdateManifest, FailsForAMissingKeyOrAWrongType) {
  const struct {
    const char* name;
    std::string text;
    const char* description;
  } cases[] = {
      {"no version", edited(R"("version": "1.4.0",)", ""),
       R"(No value associated with key "version".)"},
      {"no release notes", edited(R"("releaseNotes": "Zoomies are faster.\nNew breeds.",)", ""),
       R"(No value associated with key "releaseNotes".)"},
      {"no Windows release",
       edited(R"(,
  "windows": {"url": "https://tailwick.app/Tailwick-1.4.0.msi", "sha256": "cd34"})",
              ""),
       R"(No value associated with key "windows".)"},
      {"a release without a checksum", edited(R"(, "sha256": "ab12")", ""),
       R"(No value associated with key "mac.sha256".)"},
      {"a numeric version", edited(R"("1.4.0")", "140"),
       R"(Expected String value for key "version" but found a number instead.)"},
      {"a publication date that is a number", edited(R"("2025-03-05")", "20250305"),
       R"(Expected String value for key "publishedAt" but found a number instead.)"},
      {"a release that is a string",
       edited(R"({"url": "https://tailwick.app/Tailwick-1.4.0.msi", "sha256": "cd34"})",
              R"("https://x")"),
       R"(Expected Dictionary value for key "windows" but found a string instead.)"},
      {"not an object", "[]", "Expected Dictionary value but found an array instead."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<UpdateManifest> decoded = decodeUpdateManifest(c.text);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.description(), c.description);
  }
}

TEST(UpdateManifest, EncodesTheSameKeysAndLeavesAnAbsentDateOut) {
  UpdateManifest undated = expectedManifest();
  undated.publishedAt.reset();
  const struct {
    const char* name;
    UpdateManifest manifest;
    const char* text;
  } cases[] = {
      {"dated", expectedManifest(),
       R"({"mac":{"sha256":"ab12","url":"https://tailwick.app/Tailwick-1.4.0.dmg"},"publishedAt":"2025-03-05","releaseNotes":"Zoomies are faster.\nNew breeds.","version":"1.4.0","windows":{"sha256":"cd34","url":"https://tailwick.app/Tailwick-1.4.0.msi"}})"},
      {"undated", undated,
       R"({"mac":{"sha256":"ab12","url":"https://tailwick.app/Tailwick-1.4.0.dmg"},"releaseNotes":"Zoomies are faster.\nNew breeds.","version":"1.4.0","windows":{"sha256":"cd34","url":"https://tailwick.app/Tailwick-1.4.0.msi"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<std::string> encoded = encodeUpdateManifest(c.manifest);
    ASSERT_TRUE(encoded.ok());
    EXPECT_EQ(*encoded, c.text);
    EXPECT_EQ(*decodeUpdateManifest(*encoded), c.manifest);
  }
}

}  // namespace
}  // namespace tailwick
