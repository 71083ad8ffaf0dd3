#include "announced_tools_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tailwick/json/json.h"
#include "tailwick/json/record_reader.h"
#include "tailwick/platform/atomic_file.h"
#include "tailwick/platform/paths.h"
#include "tailwick/platform/set_aside.h"

namespace tailwick::app {
namespace {

constexpr std::string_view kFileName = "announced-tools.json";
constexpr std::string_view kAnnouncedKey = "announced";

}  // namespace

std::filesystem::path defaultAnnouncedToolsPath() {
  return platform::stateDirectory() / "Tailwick" / kFileName;
}

Result<AnnouncedTools> readAnnouncedTools(const std::filesystem::path& path) {
  Result<std::optional<std::string>> bytes = platform::readWholeFile(path);
  if (!bytes.ok()) return bytes.error();
  if (!*bytes) return AnnouncedTools();
  Result<Json> document = json::parseObject(**bytes);
  if (!document.ok()) return Error{path.string() + ": " + document.description()};
  json::RecordReader reader(*document, "");
  Result<std::vector<std::string>> names =
      reader.finish(reader.required(kAnnouncedKey, [](const Json& value, const std::string& at) {
        return json::readArray(value, at, json::readString);
      }));
  if (!names.ok()) return Error{path.string() + ": " + names.description()};
  AnnouncedTools tools;
  for (const std::string& name : *names) {
    if (std::optional<hooks::AICodingTool> tool = hooks::codingToolFromRaw(name)) {
      tools.insert(*tool);
    }
  }
  return tools;
}

Status writeAnnouncedTools(const std::filesystem::path& path, const AnnouncedTools& tools) {
  std::vector<std::string> names;
  for (hooks::AICodingTool tool : tools) names.emplace_back(hooks::rawValue(tool));
  std::sort(names.begin(), names.end());
  Result<std::string> text = json::formatFile(Json{{kAnnouncedKey, names}});
  if (!text.ok()) return text.error();
  if (Status folder = platform::createDirectories(path.parent_path()); !folder.ok()) return folder;
  return platform::replaceFileAtomically(path, *text);
}

AnnouncedToolsRead takeAnnouncedTools(const std::filesystem::path& path) {
  Result<AnnouncedTools> read = readAnnouncedTools(path);
  if (read.ok()) return {std::move(*read), std::nullopt};
  Result<std::optional<std::filesystem::path>> moved = platform::setAside(path);
  std::string problem = read.description();
  if (!moved.ok()) {
    problem += " (left as it is: " + moved.description() + ")";
  } else if (*moved) {
    problem += " (moved aside to " + (*moved)->string() + ")";
  }
  return {{}, std::move(problem)};
}

}  // namespace tailwick::app
