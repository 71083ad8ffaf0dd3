// The JSON layer: strict reading into nlohmann::json values and the two writers of the system's
// own files and messages, plus the order-keeping form in which other programs' files are edited.
//
// Only this layer touches nlohmann's exceptions: reading reports failure as a Result carrying a
// readable description, and the accessors below never throw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tailwick/platform/result.h"

namespace tailwick {

using Json = nlohmann::json;

// A JSON value whose objects keep their members in the order they were read or added. Other
// programs' files (an AI tool's settings) are edited in this form, so that writing one back
// leaves the user's members where they were. Lookups in it are linear: it is for small
// documents edited once, never for the system's own files or messages. Its operator== compares
// member order too.
using OrderedJson = nlohmann::ordered_json;

namespace json {

// Parses one JSON document. Strict: no comments, no trailing commas, nothing after the value.
// Fails with the parser's description of where and why.
Result<Json> parse(std::string_view bytes);

// The same strict parse, keeping every object's members in the order of the text. A key given
// twice keeps its first place and its last value.
Result<OrderedJson> parseInOrder(std::string_view bytes);

// Parses one JSON document whose top level must be an object; otherwise fails with
// "The given data was not a JSON object."
Result<Json> parseObject(std::string_view bytes);

// The file form: keys sorted, two spaces of indentation, `"key" : value`, a line feed at the end.
// Fails when a number is not finite or a string is not valid UTF-8.
Result<std::string> formatFile(const Json& value);
// The same file form with every object's members in the order `value` holds them.
Result<std::string> formatFile(const OrderedJson& value);

// The single-line form of messages: no white space at all. Same failures as formatFile.
Result<std::string> formatCompact(const Json& value);

// Member access that never throws: nullptr (or nullopt) when `object` is not an object, the key is
// missing, or the member has another type.
const Json* member(const Json& object, std::string_view key);
const std::string* stringMember(const Json& object, std::string_view key);
const Json* objectMember(const Json& object, std::string_view key);
const Json* arrayMember(const Json& object, std::string_view key);
const OrderedJson* member(const OrderedJson& object, std::string_view key);
const std::string* stringMember(const OrderedJson& object, std::string_view key);
const OrderedJson* objectMember(const OrderedJson& object, std::string_view key);
const OrderedJson* arrayMember(const OrderedJson& object, std::string_view key);
std::optional<double> numberMember(const Json& object, std::string_view key);

// The JSON type as a word for error descriptions: "a string", "an object", "null", ...
std::string_view describeType(const Json& value);

}  // namespace json
}  // namespace tailwick
