#include "tailwick/update/update_manifest.h"

#include "tailwick/json/record_reader.h"

namespace tailwick {
namespace {

namespace key {
constexpr std::string_view version = "version", releaseNotes = "releaseNotes",
                           publishedAt = "publishedAt", mac = "mac", windows = "windows",
                           url = "url", sha256 = "sha256";
}

}  // namespace

Result<PlatformRelease> readPlatformRelease(const Json& value, const std::string& path) {
  json::RecordReader record(value, path);
  PlatformRelease release;
  release.url = record.required(key::url, json::readString);
  release.sha256 = record.required(key::sha256, json::readString);
  return record.finish(std::move(release));
}

Result<UpdateManifest> readUpdateManifest(const Json& value) {
  json::RecordReader record(value, "");
  UpdateManifest manifest;
  manifest.version = record.required(key::version, json::readString);
  manifest.releaseNotes = record.required(key::releaseNotes, json::readString);
  manifest.publishedAt = record.optional(key::publishedAt, json::readString);
  manifest.mac = record.required(key::mac, readPlatformRelease);
  manifest.windows = record.required(key::windows, readPlatformRelease);
  return record.finish(std::move(manifest));
}

Result<UpdateManifest> decodeUpdateManifest(std::string_view bytes) {
  Result<Json> document = json::parse(bytes);
  if (!document.ok()) return document.error();
  return readUpdateManifest(*document);
}

Json toJson(const PlatformRelease& release) {
  return {{std::string(key::url), release.url}, {std::string(key::sha256), release.sha256}};
}

Json toJson(const UpdateManifest& manifest) {
  Json object = {
      {std::string(key::version), manifest.version},
      {std::string(key::releaseNotes), manifest.releaseNotes},
      {std::string(key::mac), toJson(manifest.mac)},
      {std::string(key::windows), toJson(manifest.windows)},
  };
  if (manifest.publishedAt) object[std::string(key::publishedAt)] = *manifest.publishedAt;
  return object;
}

Result<std::string> encodeUpdateManifest(const UpdateManifest& manifest) {
  return json::formatCompact(toJson(manifest));
}

}  // namespace tailwick
