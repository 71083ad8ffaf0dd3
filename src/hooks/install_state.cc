#include "tailwick/hooks/install_state.h"

#include <algorithm>

#include "tailwick/hooks/codex_notify_line.h"
#include "tailwick/hooks/hook_command_text.h"
#include "tailwick/hooks/hook_lists.h"
#include "tailwick/hooks/install_dispatch.h"
#include "tailwick/hooks/json_config_file.h"
#include "tailwick/hooks/settings_hook_files.h"
#include "tailwick/hooks/tool_configuration.h"
#include "tailwick/hooks/tool_detection.h"
#include "tailwick/platform/atomic_file.h"
#include "tailwick/text/utf8.h"

namespace tailwick::hooks {
namespace {

// The document at `location`, or nothing for every kind of failure: checks never fail.
std::optional<OrderedJson> readQuietly(const std::filesystem::path& location) {
  Result<std::optional<OrderedJson>> root = readJSONObject(location);
  if (!root.ok()) return std::nullopt;
  return std::move(root).value();
}

bool isListOfObjects(const OrderedJson& value) {
  return value.is_array() && std::all_of(value.begin(), value.end(),
                                         [](const OrderedJson& e) { return e.is_object(); });
}

bool commandStartsWith(const OrderedJson& handler, std::string_view prefix) {
  const std::string* command = json::stringMember(handler, "command");
  return command && command->starts_with(prefix);
}

// A group entry's handlers are its "hooks" list; a flat entry is its own handler.
bool entryRunsCommandWithPrefix(const OrderedJson& entry, std::string_view prefix) {
  if (!entry.is_object()) return false;
  if (const OrderedJson* handlers = json::arrayMember(entry, "hooks");
      handlers && isListOfObjects(*handlers)) {
    return std::any_of(handlers->begin(), handlers->end(), [&](const OrderedJson& handler) {
      return commandStartsWith(handler, prefix);
    });
  }
  return commandStartsWith(entry, prefix);
}

}  // namespace

bool isInstalled(AICodingTool tool, const std::optional<std::filesystem::path>& location) {
  const std::filesystem::path target = location ? *location : defaultConfigURL(tool);
  switch (tool) {
    case AICodingTool::antigravity:
      return isAntigravityInstalled(target);
    case AICodingTool::claudeCode:
    case AICodingTool::cursor:
    case AICodingTool::windsurf:
    case AICodingTool::geminiCLI:
      return hookListsContainOwnCommand(target);
    case AICodingTool::codexCLI:
      return isCodexInstalled(target);
    default:
      break;
  }
  const AgentHookSpec* spec = AgentHookSpec::spec(tool);
  return spec && isAgentInstalled(*spec, location);
}

bool isAntigravityInstalled(const std::filesystem::path& location) {
  const std::optional<OrderedJson> root = readQuietly(location);
  const OrderedJson* block = root ? json::objectMember(*root, "tailwick") : nullptr;
  if (!block) return false;
  // A block without a Boolean "enabled" was written by hand or by an older version; it runs.
  const OrderedJson* enabled = json::member(*block, "enabled");
  const bool* flag = enabled ? enabled->get_ptr<const bool*>() : nullptr;
  return !flag || *flag;
}

bool hookListsContainOwnCommand(const std::filesystem::path& location) {
  const std::optional<OrderedJson> root = readQuietly(location);
  return root && containsOwnHookEntry(*root);
}

bool isClaudeInstalled(const std::filesystem::path& location) {
  return hookListsContainOwnCommand(location);
}
bool isCursorInstalled(const std::filesystem::path& location) {
  return hookListsContainOwnCommand(location);
}
bool isWindsurfInstalled(const std::filesystem::path& location) {
  return hookListsContainOwnCommand(location);
}
bool isGeminiCLIInstalled(const std::filesystem::path& location) {
  return hookListsContainOwnCommand(location);
}

bool isAgentInstalled(const AgentHookSpec& spec,
                      const std::optional<std::filesystem::path>& location) {
  const std::filesystem::path target = location ? *location : spec.url();
  if (spec.format == AgentHookSpec::Format::nestedSettings) {
    if (hookListsContainOwnCommand(target)) return true;
    const std::vector<std::filesystem::path> files = topLevelHookFiles(spec.tool, target);
    return std::any_of(files.begin(), files.end(), [](const std::filesystem::path& file) {
      const std::optional<OrderedJson> hooks = readQuietly(file);
      return hooks && listsContainOwnHookEntry(*hooks);
    });
  }
  Result<std::optional<std::string>> bytes = platform::readWholeFile(target);
  return bytes.ok() && bytes->has_value() && text::isValidUTF8(**bytes) &&
         containsOwnershipMarker(**bytes);
}

bool isClaudeHookSetCurrent(std::string_view cliPath, const std::filesystem::path& location) {
  const std::optional<OrderedJson> root = readQuietly(location);
  const OrderedJson* hooks = root ? json::objectMember(*root, "hooks") : nullptr;
  if (!hooks) return false;
  const std::string prefix = claudeCommandPrefix(cliPath);
  return std::all_of(
      std::begin(kClaudeHookEvents), std::end(kClaudeHookEvents), [&](std::string_view event) {
        const OrderedJson* list = json::arrayMember(*hooks, event);
        return list && !list->empty() &&
               std::any_of(list->begin(), list->end(), [&](const OrderedJson& entry) {
                 return entryRunsCommandWithPrefix(entry, prefix);
               });
      });
}

BulkInstallOutcome installDetectedTools(std::string_view cliPath) {
  BulkInstallOutcome outcome;
  const ProbeRoots roots = currentProbeRoots();
  for (AICodingTool tool : kAllCodingTools) {
    // A tool that is gone but still carries our hooks gets them re-pointed at this executable.
    if (!isDetected(tool, roots) && !isInstalled(tool)) continue;
    if (Result<WrittenFiles> installed = install(tool, cliPath); installed.ok()) {
      outcome.installed.push_back(tool);
    } else {
      outcome.failed.emplace_back(tool, installed.error());
    }
  }
  return outcome;
}

std::vector<AICodingTool> installAllDetected(std::string_view cliPath) {
  return installDetectedTools(cliPath).installed;
}

}  // namespace tailwick::hooks
