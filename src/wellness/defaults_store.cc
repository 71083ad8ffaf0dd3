#include "tailwick/wellness/defaults_store.h"

#include <sys/stat.h>

#include <cstdlib>

#include "tailwick/json/record_reader.h"
#include "tailwick/platform/atomic_file.h"
#include "tailwick/platform/paths.h"

namespace tailwick {
namespace {

constexpr std::string_view kFolder = "Tailwick";
constexpr std::string_view kStandardName = "defaults.json";
constexpr std::string_view kSuitePrefix = "defaults.";
constexpr std::string_view kSuiteSuffix = ".json";
// The longest file name the usual Linux and macOS file systems take.
constexpr std::size_t kMaxFileNameBytes = 255;

bool isUsableSuiteName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos &&
         kSuitePrefix.size() + name.size() + kSuiteSuffix.size() <= kMaxFileNameBytes;
}

std::filesystem::path configurationDirectory() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome && *configHome == '/') return configHome;
  return platform::homeDirectory() / ".config";
}

}  // namespace

std::filesystem::path DefaultsStore::standardFile() {
  return configurationDirectory() / kFolder / kStandardName;
}

DefaultsStore DefaultsStore::open(const std::optional<std::string>& suiteName) {
  std::filesystem::path file = standardFile();
  if (suiteName && isUsableSuiteName(*suiteName)) {
    file.replace_filename(std::string(kSuitePrefix) + *suiteName + std::string(kSuiteSuffix));
  }
  return DefaultsStore(std::move(file));
}

Result<Json> DefaultsStore::values() const {
  Result<std::optional<std::string>> bytes = platform::readWholeFile(file_);
  if (!bytes.ok()) return bytes.error();
  if (!*bytes) return Json::object();
  Result<Json> object = json::parseObject(**bytes);
  if (!object.ok()) return Error{"Cannot read " + file_.string() + ": " + object.description()};
  return object;
}

DefaultsStore::Version DefaultsStore::look() const {
  struct stat status {};
  if (::stat(file_.c_str(), &status) != 0) return {};
  const auto nanoseconds = [](const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
  };
  return Version{true,
                 static_cast<std::int64_t>(status.st_size),
                 nanoseconds(status.st_mtim),
                 nanoseconds(status.st_ctim),
                 static_cast<std::uint64_t>(status.st_dev),
                 static_cast<std::uint64_t>(status.st_ino)};
}

Result<Json> DefaultsStore::currentValues() {
  const Version version = look();
  if (readValues_ && readVersion_ == version) return *readValues_;
  readValues_ = values();
  readVersion_ = version;
  ++fileReads_;
  return *readValues_;
}

Status DefaultsStore::set(const std::map<std::string, Json>& values) const {
  Result<Json> object = this->values();
  if (!object.ok()) return object.error();
  for (const auto& [key, value] : values) (*object)[key] = value;
  Result<std::string> text = json::formatFile(*object);
  if (!text.ok()) return Error{"Cannot write " + file_.string() + ": " + text.description()};
  if (Status made = platform::createDirectories(file_.parent_path()); !made.ok()) return made;
  return platform::replaceFileAtomically(file_, *text);
}

std::optional<std::int64_t> integerValue(const Json& values, std::string_view key) {
  const Json* value = json::member(values, key);
  if (!value) return std::nullopt;
  Result<std::int64_t> integer = json::readInteger(*value, std::string(key));
  if (!integer.ok()) return std::nullopt;
  return *integer;
}

}  // namespace tailwick
