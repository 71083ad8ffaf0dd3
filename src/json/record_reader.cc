#include "tailwick/json/record_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tailwick::json {
namespace {

// A number as the reader met it, for the "does not fit" text: 120.5, 1e+30, 18446744073709551615.
std::string numberText(const Json& value) {
  if (value.is_number_float()) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>()).ptr;
    return std::string(buffer, end);
  }
  return value.dump();
}

}  // namespace

std::string memberPath(const std::string& parent, std::string_view key) {
  if (parent.empty()) return std::string(key);
  return parent + "." + std::string(key);
}

std::string elementPath(const std::string& parent, std::size_t index) {
  return parent + "[" + std::to_string(index) + "]";
}

Error typeMismatch(std::string_view kind, const std::string& path, const Json& found) {
  if (path.empty()) {
    return Error{"Expected " + std::string(kind) + " value but found " +
                 std::string(describeType(found)) + " instead."};
  }
  return Error{"Expected " + std::string(kind) + " value for key \"" + path + "\" but found " +
               std::string(describeType(found)) + " instead."};
}

Result<double> readDouble(const Json& value, const std::string& path) {
  if (value.is_number_float()) return value.get<double>();
  if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
  if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
  return typeMismatch("Double", path, value);
}

Result<std::int64_t> readInteger(const Json& value, const std::string& path) {
  if (!value.is_number()) return typeMismatch("Int", path, value);
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(number);
  } else if (value.is_number_integer()) {
    return value.get<std::int64_t>();
  } else {
    // 2^63 is exactly representable as a double but not as an int64, so the bound is exclusive.
    const double number = value.get<double>();
    constexpr double kLimit = 9223372036854775808.0;
    if (std::isfinite(number) && std::trunc(number) == number && number >= -kLimit &&
        number < kLimit)
      return static_cast<std::int64_t>(number);
  }
  return Error{"Parsed JSON number <" + numberText(value) + "> for key \"" + path +
               "\" does not fit in Int."};
}

Result<bool> readBool(const Json& value, const std::string& path) {
  if (value.is_boolean()) return value.get<bool>();
  return typeMismatch("Bool", path, value);
}

Result<std::string> readString(const Json& value, const std::string& path) {
  if (value.is_string()) return value.get<std::string>();
  return typeMismatch("String", path, value);
}

RecordReader::RecordReader(const Json& object, std::string path)
    : object_(object), path_(std::move(path)) {
  if (!object_.is_object()) fail(typeMismatch("Dictionary", path_, object_));
}

const Json* RecordReader::find(std::string_view key) {
  if (!object_.is_object()) return nullptr;
  const auto found = object_.find(key);
  return found == object_.end() ? nullptr : &*found;
}

void RecordReader::fail(Error error) {
  if (!failure_) failure_ = std::move(error);
}

}  // namespace tailwick::json
