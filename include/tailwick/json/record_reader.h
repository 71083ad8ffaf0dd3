// Typed reads of the system's own JSON documents (animations, sprites, breeds, the profile, the
// reminders file), each failure naming the key path it happened at, for example
//   No value associated with key "fps.drag".
//   Parsed JSON number <120.5> for key "states.idle.frames[0].durationMs" does not fit in Int.
//   Cannot initialize EarStyle from invalid String value Pointy for key "breeds[2].earStyle".
//
// A value reader is any callable `Result<T>(const Json& value, const std::string& path)`; the
// ones below read the JSON kinds, and records compose them with RecordReader. Nothing throws.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "tailwick/json/json.h"
#include "tailwick/platform/result.h"
#include "tailwick/text/raw_values.h"

namespace tailwick::json {

// "<parent>.<key>", or the key alone at the top level.
std::string memberPath(const std::string& parent, std::string_view key);
// "<parent>[<index>]".
std::string elementPath(const std::string& parent, std::size_t index);

// "Expected <kind> value for key "<path>" but found <type> instead."
Error typeMismatch(std::string_view kind, const std::string& path, const Json& found);

// Any JSON number.
Result<double> readDouble(const Json& value, const std::string& path);
// A number that is an exact integer within 64 bits; 120.0 reads as 120, 120.5 fails.
Result<std::int64_t> readInteger(const Json& value, const std::string& path);
Result<bool> readBool(const Json& value, const std::string& path);
Result<std::string> readString(const Json& value, const std::string& path);

template <typename Reader>
using ReadType = typename std::invoke_result_t<Reader, const Json&, const std::string&>::value_type;

// An array whose every element passes `readElement`.
template <typename Reader>
Result<std::vector<ReadType<Reader>>> readArray(const Json& value, const std::string& path,
                                                Reader readElement) {
  if (!value.is_array()) return typeMismatch("Array", path, value);
  std::vector<ReadType<Reader>> elements;
  elements.reserve(value.size());
  for (std::size_t index = 0; index < value.size(); ++index) {
    auto element = readElement(value[index], elementPath(path, index));
    if (!element.ok()) return element.error();
    elements.push_back(std::move(*element));
  }
  return elements;
}

// An object whose every member passes `readMember`; keys are kept as they stand.
template <typename Reader>
Result<std::map<std::string, ReadType<Reader>>> readMap(const Json& value, const std::string& path,
                                                        Reader readMember) {
  if (!value.is_object()) return typeMismatch("Dictionary", path, value);
  std::map<std::string, ReadType<Reader>> members;
  for (const auto& [key, member] : value.items()) {
    auto read = readMember(member, memberPath(path, key));
    if (!read.ok()) return read.error();
    members.emplace(key, std::move(*read));
  }
  return members;
}

// A reader of an enumeration stored as its raw text, from a table of {value, raw} rows.
template <typename Row, std::size_t N>
auto caseReader(const Row (&table)[N], std::string_view typeName) {
  return [&table, typeName](const Json& value,
                            const std::string& path) -> Result<decltype(Row::value)> {
    if (!value.is_string()) return typeMismatch("String", path, value);
    const auto& raw = value.get_ref<const std::string&>();
    if (const auto found = caseFromRaw(table, raw)) return *found;
    return Error{"Cannot initialize " + std::string(typeName) + " from invalid String value " +
                 raw + " for key \"" + path + "\"."};
  };
}

// Reads the members of one object. Each read of a member that fails records the failure (the
// first one wins) and yields a value-initialised result; finish() then reports it.
class RecordReader {
 public:
  // `path` names `object` in failure texts; empty for a document's top level.
  RecordReader(const Json& object, std::string path);

  // A member that must be present and not null.
  template <typename Reader>
  ReadType<Reader> required(std::string_view key, Reader read) {
    const Json* value = find(key);
    if (!value) {
      fail(Error{"No value associated with key \"" + memberPath(path_, key) + "\"."});
      return {};
    }
    return take(read(*value, memberPath(path_, key)));
  }

  // A member that may be missing or null (both give nullopt); any other value must pass `read`.
  template <typename Reader>
  std::optional<ReadType<Reader>> optional(std::string_view key, Reader read) {
    const Json* value = find(key);
    if (!value || value->is_null()) return std::nullopt;
    auto result = read(*value, memberPath(path_, key));
    if (!result.ok()) {
      fail(result.error());
      return std::nullopt;
    }
    return std::move(*result);
  }

  // An optional member with a default for missing or null.
  template <typename Reader>
  ReadType<Reader> optional(std::string_view key, Reader read, ReadType<Reader> fallback) {
    auto value = optional(key, read);
    return value ? std::move(*value) : std::move(fallback);
  }

  bool ok() const { return !failure_; }

  // `value`, or the first failure met.
  template <typename T>
  Result<T> finish(T value) const {
    if (failure_) return *failure_;
    return value;
  }

 private:
  // The member, or nullptr when missing or when the record is not an object (reported once).
  const Json* find(std::string_view key);
  void fail(Error error);

  template <typename T>
  T take(Result<T> result) {
    if (result.ok()) return std::move(*result);
    fail(result.error());
    return T{};
  }

  const Json& object_;
  std::string path_;
  std::optional<Error> failure_;
};

}  // namespace tailwick::json
