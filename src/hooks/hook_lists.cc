#include "tailwick/hooks/hook_lists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tailwick/hooks/hook_command_text.h"
#include "tailwick/hooks/json_config_file.h"
#include "tailwick/hooks/tool_configuration.h"

namespace tailwick::hooks {
namespace {

constexpr std::string_view kHooksKey = "hooks";
constexpr std::string_view kCommandKey = "command";

inline constexpr std::string_view kClaudeMatcherEvents[] = {"PreToolUse", "PostToolUse"};
inline constexpr std::string_view kGeminiCLIMatcherEvents[] = {"AfterTool"};

struct HookListRow {
  AICodingTool tool;
  std::string_view subcommand;
  bool addsVersion;
  HookEntryShape shape;
  std::span<const std::string_view> matcherEvents;
};

// The tools whose hook lists have a shape of their own; their events come from the catalogue.
constexpr HookListRow kHookListTools[] = {
    {AICodingTool::claudeCode, "claude-hook", false, HookEntryShape::group, kClaudeMatcherEvents},
    {AICodingTool::cursor, "cursor-hook", true, HookEntryShape::flat, {}},
    {AICodingTool::windsurf, "windsurf-hook", false, HookEntryShape::flat, {}},
    {AICodingTool::geminiCLI, "gemini-cli-hook", false, HookEntryShape::group,
     kGeminiCLIMatcherEvents},
};

bool isListOfObjects(const Json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const Json& e) { return e.is_object(); });
}

bool commandHasMarker(const Json& handler) {
  const std::string* command = json::stringMember(handler, kCommandKey);
  return command && containsOwnershipMarker(*command);
}

std::string commandText(const HookListSettings& settings, std::string_view cliPath,
                        std::string_view event) {
  if (settings.agentTool) return agentHookCommandText(cliPath, *settings.agentTool, event);
  return hookCommandText(cliPath, settings.subcommand, event, settings.ending);
}

Json newEntry(const HookListSettings& settings, std::string_view cliPath, std::string_view event) {
  Json handler = Json::object();
  handler["type"] = "command";
  handler[kCommandKey] = commandText(settings, cliPath, event);
  if (settings.shape == HookEntryShape::flat) return handler;

  Json group = Json::object();
  group[kHooksKey] = Json::array({std::move(handler)});
  if (std::ranges::find(settings.matcherEvents, event) != settings.matcherEvents.end()) {
    group["matcher"] = "";
  }
  return group;
}

// A group that is own through its handlers but also holds handlers of the user's (added by hand
// next to ours) keeps theirs; nothing when the entry holds nothing of the user's.
std::optional<Json> withoutOwnHandlers(const Json& entry) {
  if (commandHasMarker(entry)) return std::nullopt;
  const Json* handlers = json::arrayMember(entry, kHooksKey);
  if (!handlers) return std::nullopt;
  Json theirs = Json::array();
  for (const Json& handler : *handlers) {
    if (!commandHasMarker(handler)) theirs.push_back(handler);
  }
  if (theirs.empty()) return std::nullopt;
  Json kept = entry;
  kept[std::string(kHooksKey)] = std::move(theirs);
  return kept;
}

}  // namespace

std::optional<HookListSettings> hookListSettings(AICodingTool tool) {
  for (const HookListRow& row : kHookListTools) {
    if (row.tool == tool) {
      return HookListSettings{hookEvents(tool), row.matcherEvents, row.addsVersion,    row.shape,
                              row.subcommand,   std::nullopt,      commandEnding(tool)};
    }
  }
  return std::nullopt;
}

HookListSettings agentHookListSettings(const AgentHookSpec& spec) {
  return {spec.events,
          {},
          false,
          HookEntryShape::group,
          "agent-hook",
          spec.tool,
          commandEnding(spec.tool)};
}

bool isOwnHookEntry(const Json& entry) {
  if (commandHasMarker(entry)) return true;
  const Json* handlers = json::arrayMember(entry, kHooksKey);
  return handlers && isListOfObjects(*handlers) &&
         std::any_of(handlers->begin(), handlers->end(), commandHasMarker);
}

void purgeOwnHookEntries(Json& hooks) {
  if (!hooks.is_object()) return;
  std::vector<std::string> emptied;
  for (auto& [event, list] : hooks.items()) {
    if (!list.is_array()) continue;
    // Only objects can be own; anything else in a list is the user's and stays where it is.
    Json kept = Json::array();
    for (Json& element : list) {
      if (!isOwnHookEntry(element)) {
        kept.push_back(std::move(element));
      } else if (std::optional<Json> theirs = withoutOwnHandlers(element)) {
        kept.push_back(std::move(*theirs));
      }
    }
    if (kept.empty()) {
      emptied.push_back(event);
    } else {
      list = std::move(kept);
    }
  }
  for (const std::string& event : emptied) hooks.erase(event);
}

Json withMergedHookLists(Json root, const HookListSettings& settings, std::string_view cliPath) {
  if (!root.is_object()) root = Json::object();
  if (settings.addsVersion && !json::member(root, "version")) root["version"] = 1;

  Json hooks = Json::object();
  if (const auto found = root.find(kHooksKey); found != root.end() && found->is_object()) {
    hooks = std::move(*found);
  }
  root[std::string(kHooksKey)] = withMergedTopLevelHookLists(std::move(hooks), settings, cliPath);
  return root;
}

Json withMergedTopLevelHookLists(Json root, const HookListSettings& settings,
                                 std::string_view cliPath) {
  if (!root.is_object()) root = Json::object();
  purgeOwnHookEntries(root);
  for (std::string_view event : settings.events) {
    Json& list = root[std::string(event)];
    if (!list.is_array()) list = Json::array();
    list.push_back(newEntry(settings, cliPath, event));
  }
  return root;
}

std::optional<Json> withoutOwnHookEntries(Json root) {
  const auto found = root.is_object() ? root.find(kHooksKey) : root.end();
  if (found == root.end() || !found->is_object()) return std::nullopt;
  purgeOwnHookEntries(*found);
  return root;
}

bool containsOwnHookEntry(const Json& root) {
  const Json* hooks = json::objectMember(root, kHooksKey);
  return hooks && listsContainOwnHookEntry(*hooks);
}

bool listsContainOwnHookEntry(const Json& hooks) {
  if (!hooks.is_object()) return false;
  for (const Json& list : hooks) {
    if (list.is_array() && std::any_of(list.begin(), list.end(), isOwnHookEntry)) return true;
  }
  return false;
}

Status mergeHookLists(const HookListSettings& settings, std::string_view cliPath,
                      const std::filesystem::path& location) {
  Result<std::optional<Json>> root = readJSONObject(location);
  if (!root.ok()) return root.error();
  Json document = root->value_or(Json::object());
  return writeJSONObject(withMergedHookLists(std::move(document), settings, cliPath), location);
}

Status removeHookListEntries(const std::filesystem::path& location) {
  Result<std::optional<Json>> root = readJSONObject(location);
  if (!root.ok()) return root.error();
  if (!root->has_value()) return success();
  std::optional<Json> purged = withoutOwnHookEntries(std::move(**root));
  if (!purged) return success();
  return writeJSONObject(*purged, location);
}

}  // namespace tailwick::hooks
