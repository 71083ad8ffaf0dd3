// The JSON layer: strict reading into nlohmann::json values and the two writers of the system's
// own files and messages.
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

namespace json {

// Parses one JSON document. Strict: no comments, no trailing commas, nothing after the value.
// Fails with the parser's description of where and why.
Result<Json> parse(std::string_view bytes);

// Parses one JSON document whose top level must be an object; otherwise fails with
// "The given data was not a JSON object."
Result<Json> parseObject(std::string_view bytes);

// The file form: keys sorted, two spaces of indentation, `"key" : value`, a line feed at the end.
// Fails when a number is not finite or a string is not valid UTF-8.
Result<std::string> formatFile(const Json& value);

// The single-line form of messages: no white space at all. Same failures as formatFile.
Result<std::string> formatCompact(const Json& value);

// Member access that never throws: nullptr (or nullopt) when `object` is not an object, the key is
// missing, or the member has another type.
const Json* member(const Json& object, std::string_view key);
const std::string* stringMember(const Json& object, std::string_view key);
const Json* objectMember(const Json& object, std::string_view key);
const Json* arrayMember(const Json& object, std::string_view key);
std::optional<double> numberMember(const Json& object, std::string_view key);

// The JSON type as a word for error descriptions: "a string", "an object", "null", ...
std::string_view describeType(const Json& value);

}  // namespace json
}  // namespace tailwick
