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

bool isListOfObjects(const OrderedJson& value) {
  return value.is_array() && std::all_of(value.begin(), value.end(),
                                         [](const OrderedJson& e) { return e.is_object(); });
}

bool commandHasMarker(const OrderedJson& handler) {
  const std::string* command = json::stringMember(handler, kCommandKey);
  return command && containsOwnershipMarker(*command);
}

std::string commandText(const HookListSettings& settings, std::string_view cliPath,
                        std::string_view event) {
  if (settings.agentTool) return agentHookCommandText(cliPath, *settings.agentTool, event);
  return hookCommandText(cliPath, settings.subcommand, event, settings.ending);
}

// Built as a sorted value, so the entry's own keys come out in byte order like every object the
// system writes ("command" before "type", "hooks" before "matcher").
OrderedJson newEntry(const HookListSettings& settings, std::string_view cliPath,
                     std::string_view event) {
  Json handler = Json::object();
  handler["type"] = "command";
  handler[kCommandKey] = commandText(settings, cliPath, event);
  if (settings.shape == HookEntryShape::flat) return OrderedJson(handler);

  Json group = Json::object();
  group[kHooksKey] = Json::array({std::move(handler)});
  if (std::ranges::find(settings.matcherEvents, event) != settings.matcherEvents.end()) {
    group["matcher"] = "";
  }
  return OrderedJson(group);
}

// A group that is own through its handlers but also holds handlers of the user's (added by hand
// next to ours) keeps theirs; nothing when the entry holds nothing of the user's.
std::optional<OrderedJson> withoutOwnHandlers(const OrderedJson& entry) {
  if (commandHasMarker(entry)) return std::nullopt;
  const OrderedJson* handlers = json::arrayMember(entry, kHooksKey);
  if (!handlers) return std::nullopt;
  OrderedJson theirs = OrderedJson::array();
  for (const OrderedJson& handler : *handlers) {
    if (!commandHasMarker(handler)) theirs.push_back(handler);
  }
  if (theirs.empty()) return std::nullopt;
  OrderedJson kept = entry;
  kept[std::string(kHooksKey)] = std::move(theirs);
  return kept;
}

// The events in byte order: lists the user's file lacks are appended after theirs in the order
// the system writes its own keys, so a file written from nothing is sorted as before.
std::vector<std::string_view> inByteOrder(std::span<const std::string_view> events) {
  std::vector<std::string_view> sorted(events.begin(), events.end());
  std::ranges::sort(sorted);
  return sorted;
}

bool isAmong(std::span<const std::string_view> events, std::string_view event) {
  return std::ranges::find(events, event) != events.end();
}

// Removes the own entries from every list in `hooks`. A list left empty loses its key, unless its
// event is among `refilled`: those are about to get a fresh entry and keep their place.
void purgeLists(OrderedJson& hooks, std::span<const std::string_view> refilled) {
  if (!hooks.is_object()) return;
  std::vector<std::string> emptied;
  for (auto& [event, list] : hooks.items()) {
    if (!list.is_array()) continue;
    // Only objects can be own; anything else in a list is the user's and stays where it is.
    OrderedJson kept = OrderedJson::array();
    for (OrderedJson& element : list) {
      if (!isOwnHookEntry(element)) {
        kept.push_back(std::move(element));
      } else if (std::optional<OrderedJson> theirs = withoutOwnHandlers(element)) {
        kept.push_back(std::move(*theirs));
      }
    }
    if (kept.empty() && !isAmong(refilled, event)) {
      emptied.push_back(event);
    } else {
      list = std::move(kept);
    }
  }
  // Erasing keeps the order of the members that stay.
  for (const std::string& event : emptied) hooks.erase(event);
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

bool isOwnHookEntry(const OrderedJson& entry) {
  if (commandHasMarker(entry)) return true;
  const OrderedJson* handlers = json::arrayMember(entry, kHooksKey);
  return handlers && isListOfObjects(*handlers) &&
         std::any_of(handlers->begin(), handlers->end(), commandHasMarker);
}

void purgeOwnHookEntries(OrderedJson& hooks) { purgeLists(hooks, {}); }

OrderedJson withMergedHookLists(OrderedJson root, const HookListSettings& settings,
                                std::string_view cliPath) {
  if (!root.is_object()) root = OrderedJson::object();
  // "hooks" stays where the user keeps it (replaced there when it is not an object); a missing
  // one is appended after the user's members, and before a "version" that is new too.
  OrderedJson& slot = root[std::string(kHooksKey)];
  OrderedJson hooks = slot.is_object() ? std::move(slot) : OrderedJson::object();
  slot = withMergedTopLevelHookLists(std::move(hooks), settings, cliPath);
  if (settings.addsVersion && !json::member(root, "version")) root["version"] = 1;
  return root;
}

OrderedJson withMergedTopLevelHookLists(OrderedJson root, const HookListSettings& settings,
                                        std::string_view cliPath) {
  if (!root.is_object()) root = OrderedJson::object();
  purgeLists(root, settings.events);
  // Each fresh entry goes last in its list, wherever the list is; a missing list is appended.
  for (std::string_view event : inByteOrder(settings.events)) {
    OrderedJson& list = root[std::string(event)];
    if (!list.is_array()) list = OrderedJson::array();
    list.push_back(newEntry(settings, cliPath, event));
  }
  return root;
}

std::optional<OrderedJson> withoutOwnHookEntries(OrderedJson root) {
  const auto found = root.is_object() ? root.find(kHooksKey) : root.end();
  if (found == root.end() || !found->is_object()) return std::nullopt;
  purgeOwnHookEntries(*found);
  return root;
}

bool containsOwnHookEntry(const OrderedJson& root) {
  const OrderedJson* hooks = json::objectMember(root, kHooksKey);
  return hooks && listsContainOwnHookEntry(*hooks);
}

bool listsContainOwnHookEntry(const OrderedJson& hooks) {
  if (!hooks.is_object()) return false;
  for (const OrderedJson& list : hooks) {
    if (list.is_array() && std::any_of(list.begin(), list.end(), isOwnHookEntry)) return true;
  }
  return false;
}

Status mergeHookLists(const HookListSettings& settings, std::string_view cliPath,
                      const std::filesystem::path& location) {
  Result<std::optional<OrderedJson>> root = readJSONObject(location);
  if (!root.ok()) return root.error();
  OrderedJson document = root->value_or(OrderedJson::object());
  return writeJSONObject(withMergedHookLists(std::move(document), settings, cliPath), location);
}

Status removeHookListEntries(const std::filesystem::path& location) {
  Result<std::optional<OrderedJson>> root = readJSONObject(location);
  if (!root.ok()) return root.error();
  if (!root->has_value()) return success();
  std::optional<OrderedJson> purged = withoutOwnHookEntries(std::move(**root));
  if (!purged) return success();
  return writeJSONObject(*purged, location);
}

}  // namespace tailwick::hooks
