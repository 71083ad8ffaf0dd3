// The adapter between nlohmann::json's exceptions and the project's Result values.
#include <string>

#include "tailwick/json/json.h"

namespace tailwick::json {
namespace {

// nlohmann prefixes every message with "[json.exception.<kind>.<id>] "; people need only the rest.
std::string withoutExceptionTag(std::string_view what) {
  if (!what.empty() && what.front() == '[') {
    const auto close = what.find("] ");
    if (close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  return std::string(what);
}

template <typename Value>
Result<Value> parseStrictly(std::string_view bytes) {
  try {
    return Value::parse(bytes.begin(), bytes.end(), /*cb=*/nullptr, /*allow_exceptions=*/true,
                        /*ignore_comments=*/false);
  } catch (const Json::exception& e) {  // one exception type for every nlohmann value
    return Error{withoutExceptionTag(e.what())};
  }
}

template <typename Value>
const Value* memberOf(const Value& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

template <typename Value>
const std::string* stringMemberOf(const Value& object, std::string_view key) {
  const Value* value = memberOf(object, key);
  return value && value->is_string() ? value->template get_ptr<const std::string*>() : nullptr;
}

template <typename Value>
const Value* objectMemberOf(const Value& object, std::string_view key) {
  const Value* value = memberOf(object, key);
  return value && value->is_object() ? value : nullptr;
}

template <typename Value>
const Value* arrayMemberOf(const Value& object, std::string_view key) {
  const Value* value = memberOf(object, key);
  return value && value->is_array() ? value : nullptr;
}

}  // namespace

Result<Json> parse(std::string_view bytes) { return parseStrictly<Json>(bytes); }

Result<OrderedJson> parseInOrder(std::string_view bytes) {
  return parseStrictly<OrderedJson>(bytes);
}

Result<Json> parseObject(std::string_view bytes) {
  Result<Json> document = parse(bytes);
  if (document.ok() && !document->is_object()) {
    return Error{"The given data was not a JSON object."};
  }
  return document;
}

const Json* member(const Json& object, std::string_view key) { return memberOf(object, key); }
const std::string* stringMember(const Json& object, std::string_view key) {
  return stringMemberOf(object, key);
}
const Json* objectMember(const Json& object, std::string_view key) {
  return objectMemberOf(object, key);
}
const Json* arrayMember(const Json& object, std::string_view key) {
  return arrayMemberOf(object, key);
}

const OrderedJson* member(const OrderedJson& object, std::string_view key) {
  return memberOf(object, key);
}
const std::string* stringMember(const OrderedJson& object, std::string_view key) {
  return stringMemberOf(object, key);
}
const OrderedJson* objectMember(const OrderedJson& object, std::string_view key) {
  return objectMemberOf(object, key);
}
const OrderedJson* arrayMember(const OrderedJson& object, std::string_view key) {
  return arrayMemberOf(object, key);
}

std::optional<double> numberMember(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (!value || !value->is_number()) return std::nullopt;
  if (value->is_number_float()) return *value->get_ptr<const double*>();
  if (value->is_number_unsigned())
    return static_cast<double>(*value->get_ptr<const std::uint64_t*>());
  return static_cast<double>(*value->get_ptr<const std::int64_t*>());
}

std::string_view describeType(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::binary:
      return "binary data";
    case Json::value_t::discarded:
      break;
  }
  return "nothing";
}

}  // namespace tailwick::json
