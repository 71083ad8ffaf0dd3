// Reading an AI tool's JSON configuration as one object, and writing it back.
//
// Every installer, remover and check of the JSON configurations goes through these two, so a file
// that is not one JSON object is refused in one place and every write has the same form and the
// same atomic replacement. A tool's file is read and written with its members in the user's
// order, so an edit shows as the lines it changed and no others.
#pragma once

#include <filesystem>
#include <optional>

#include "tailwick/json/json.h"
#include "tailwick/platform/result.h"

namespace tailwick::hooks {

// The configuration at `location` as one JSON object, members in the file's order. Nothing
// (inside the Result) when no file is there; an empty object for a zero-byte file. Fails with the
// read failure, with the path, ": " and the parser's own description for anything that is not
// strict JSON, and with AIHookBridgeError::invalidJSONObject when the top level is not an object.
Result<std::optional<OrderedJson>> readJSONObject(const std::filesystem::path& location);

// Writes `root` to `location` in the file form (members in the order `root` holds them, two-space
// indentation, `"key" : value`, a final line feed), creating missing parent folders first and
// replacing the file atomically (a link stays a link; permission bits are kept). Fails with the
// folder-creation or write failure, or when a value has no JSON form; the old file is then
// untouched.
Status writeJSONObject(const OrderedJson& root, const std::filesystem::path& location);
// The same for a document of the system's own: its keys are written sorted.
Status writeJSONObject(const Json& root, const std::filesystem::path& location);

}  // namespace tailwick::hooks
