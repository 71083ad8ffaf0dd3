// The per-user defaults store: small settings that outlive the process, kept as one JSON object
// in a file. The standard store is $XDG_CONFIG_HOME/Tailwick/defaults.json (~/.config when the
// variable is unset or not absolute); a named suite S is the file defaults.S.json beside it.
//
// Every read goes to the file, so values written by another process are seen; currentValues()
// reads it only when it changed since its last read. A write reads the whole object, merges the
// new values and replaces the file atomically (keys sorted, indented), creating missing folders.
// The store itself is not synchronised: callers serialise their own use (the focus manager does
// it under its lock).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tailwick/json/json.h"
#include "tailwick/platform/result.h"

namespace tailwick {

class DefaultsStore {
 public:
  // The store at `file`.
  explicit DefaultsStore(std::filesystem::path file) : file_(std::move(file)) {}

  // The suite's store, or the standard store when no suite is named or the name cannot be a file
  // name part: empty, holding "/" or a NUL, starting with ".", or too long for a file name.
  static DefaultsStore open(const std::optional<std::string>& suiteName);

  static std::filesystem::path standardFile();

  const std::filesystem::path& file() const { return file_; }

  // Every value; an empty object when there is no file. Fails with the read or parse error, or
  // "The given data was not a JSON object." for another top level.
  Result<Json> values() const;
  // The same, read again only when the file changed (its size, times or identity, or whether it
  // exists) since this call last read it; otherwise the values (or the failure) of that read.
  Result<Json> currentValues();
  // How many times currentValues() read the file.
  std::int64_t fileReads() const { return fileReads_; }

  // Sets each key to its value in one replacement of the file. A file that cannot be read or is
  // not a JSON object is left as it is and the write fails with why; so does a failed write.
  Status set(const std::map<std::string, Json>& values) const;

 private:
  // What a look at the file without reading it tells: equal versions hold the same bytes.
  struct Version {
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedNanoseconds = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const Version&) const = default;
  };
  Version look() const;

  std::filesystem::path file_;
  std::optional<Version> readVersion_;
  std::optional<Result<Json>> readValues_;
  std::int64_t fileReads_ = 0;
};

// The integer under `key` in `values`: an exact integer within 64 bits; nothing for a missing key
// or a value of another kind.
std::optional<std::int64_t> integerValue(const Json& values, std::string_view key);

}  // namespace tailwick
