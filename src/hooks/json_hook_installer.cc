#include "tailwick/hooks/json_hook_installer.h"

#include "tailwick/hooks/ai_coding_tool.h"
#include "tailwick/hooks/hook_command_text.h"
#include "tailwick/hooks/hook_lists.h"
#include "tailwick/hooks/json_config_file.h"

namespace tailwick::hooks {
namespace {

constexpr std::string_view kAntigravityBlockKey = "tailwick";
constexpr std::string_view kAntigravitySubcommand = "antigravity-hook";
// Seconds Antigravity grants each hook before giving up on it.
constexpr int kAntigravityTimeout = 3;

struct AntigravityEventRow {
  std::string_view event;
  bool grouped;  // wrapped as {"matcher": "", "hooks": [handler]}
};

// The block's lists, one handler each; only the tool event takes a matcher group.
constexpr AntigravityEventRow kAntigravityEvents[] = {
    {"PreInvocation", false},
    {"PostInvocation", false},
    {"PostToolUse", true},
    {"Stop", false},
};

Status mergeFor(AICodingTool tool, std::string_view cliPath,
                const std::filesystem::path& location) {
  // Every tool served here has a row, so the optional is always filled.
  return mergeHookLists(*hookListSettings(tool), cliPath, location);
}

Json antigravityHandler(std::string_view cliPath, std::string_view event) {
  Json handler = Json::object();
  handler["type"] = "command";
  handler["command"] = hookCommandText(cliPath, kAntigravitySubcommand, event);
  handler["timeout"] = kAntigravityTimeout;
  return handler;
}

}  // namespace

Status installClaudeHooks(std::string_view cliPath, const std::filesystem::path& location) {
  return mergeFor(AICodingTool::claudeCode, cliPath, location);
}
Status installCursorHooks(std::string_view cliPath, const std::filesystem::path& location) {
  return mergeFor(AICodingTool::cursor, cliPath, location);
}
Status installWindsurfHooks(std::string_view cliPath, const std::filesystem::path& location) {
  return mergeFor(AICodingTool::windsurf, cliPath, location);
}
Status installGeminiCLIHooks(std::string_view cliPath, const std::filesystem::path& location) {
  return mergeFor(AICodingTool::geminiCLI, cliPath, location);
}

Status uninstallClaudeHooks(const std::filesystem::path& location) {
  return removeHookListEntries(location);
}
Status uninstallCursorHooks(const std::filesystem::path& location) {
  return removeHookListEntries(location);
}
Status uninstallWindsurfHooks(const std::filesystem::path& location) {
  return removeHookListEntries(location);
}
Status uninstallGeminiCLIHooks(const std::filesystem::path& location) {
  return removeHookListEntries(location);
}

OrderedJson withAntigravityBlock(OrderedJson root, std::string_view cliPath) {
  if (!root.is_object()) root = OrderedJson::object();
  Json block = Json::object();
  block["enabled"] = true;
  for (const AntigravityEventRow& row : kAntigravityEvents) {
    Json entry = antigravityHandler(cliPath, row.event);
    if (row.grouped) {
      Json group = Json::object();
      group["matcher"] = "";
      group["hooks"] = Json::array({std::move(entry)});
      entry = std::move(group);
    }
    block[std::string(row.event)] = Json::array({std::move(entry)});
  }
  // The block is all ours and built sorted; it replaces an old one in its place or comes last.
  root[std::string(kAntigravityBlockKey)] = OrderedJson(block);
  return root;
}

Status installAntigravityHooks(std::string_view cliPath, const std::filesystem::path& location) {
  Result<std::optional<OrderedJson>> root = readJSONObject(location);
  if (!root.ok()) return root.error();
  return writeJSONObject(withAntigravityBlock(root->value_or(OrderedJson::object()), cliPath),
                         location);
}

Status uninstallAntigravityHooks(const std::filesystem::path& location) {
  Result<std::optional<OrderedJson>> root = readJSONObject(location);
  if (!root.ok()) return root.error();
  if (!root->has_value()) return success();
  OrderedJson document = std::move(**root);
  document.erase(std::string(kAntigravityBlockKey));
  return writeJSONObject(document, location);
}

}  // namespace tailwick::hooks
