#include "tailwick/hooks/settings_hook_files.h"

#include <optional>
#include <utility>

#include "tailwick/hooks/hook_lists.h"
#include "tailwick/hooks/json_config_file.h"

namespace tailwick::hooks {
namespace {

struct PlannedWrite {
  std::filesystem::path location;
  OrderedJson document;
};

Result<WrittenFiles> writeAll(const std::vector<PlannedWrite>& writes) {
  WrittenFiles files;
  for (const PlannedWrite& write : writes) {
    if (Status written = writeJSONObject(write.document, write.location); !written.ok()) {
      return written.error();
    }
    files.push_back(write.location);
  }
  return files;
}

}  // namespace

std::vector<std::filesystem::path> topLevelHookFiles(
    AICodingTool tool, const std::filesystem::path& settingsLocation) {
  std::vector<std::filesystem::path> files;
  for (const TopLevelHookFile& file : kTopLevelHookFiles) {
    if (file.tool == tool) files.push_back(settingsLocation.parent_path() / file.relativePath);
  }
  return files;
}

Result<WrittenFiles> installSettingsHooks(const AgentHookSpec& spec, std::string_view cliPath,
                                          const std::filesystem::path& location) {
  const HookListSettings settings = agentHookListSettings(spec);
  Result<std::optional<OrderedJson>> root = readJSONObject(location);
  if (!root.ok()) return root.error();
  std::vector<PlannedWrite> writes;
  writes.push_back(
      {location, withMergedHookLists(root->value_or(OrderedJson::object()), settings, cliPath)});

  for (const std::filesystem::path& file : topLevelHookFiles(spec.tool, location)) {
    Result<std::optional<OrderedJson>> hooks = readJSONObject(file);
    if (!hooks.ok()) return hooks.error();
    if (!hooks->has_value()) continue;
    writes.push_back({file, withMergedTopLevelHookLists(std::move(**hooks), settings, cliPath)});
  }
  return writeAll(writes);
}

Result<WrittenFiles> uninstallSettingsHooks(const AgentHookSpec& spec,
                                            const std::filesystem::path& location) {
  Result<std::optional<OrderedJson>> root = readJSONObject(location);
  if (!root.ok()) return root.error();
  std::vector<PlannedWrite> writes;
  if (root->has_value()) {
    if (std::optional<OrderedJson> purged = withoutOwnHookEntries(std::move(**root))) {
      writes.push_back({location, std::move(*purged)});
    }
  }

  for (const std::filesystem::path& file : topLevelHookFiles(spec.tool, location)) {
    Result<std::optional<OrderedJson>> hooks = readJSONObject(file);
    if (!hooks.ok()) return hooks.error();
    // The user's own file, holding nothing of ours, stays exactly as it is.
    if (!hooks->has_value() || !listsContainOwnHookEntry(**hooks)) continue;
    OrderedJson document = std::move(**hooks);
    purgeOwnHookEntries(document);
    writes.push_back({file, std::move(document)});
  }
  return writeAll(writes);
}

}  // namespace tailwick::hooks
