// Feeds arbitrary configuration documents to the list merger (also on a file whose event lists
// are at its top level), the Antigravity block and the Codex line editor. Whatever a user's file
// holds, installing must not crash, must be repeatable without change, and installing followed by
// uninstalling must give back everything that is not ours, in its order. Documents are compared
// in their order-keeping form, so "equal" includes the order of every object's members.
//
// Input layout: one control byte picking the installer, then the file's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "tailwick/hooks/agent_hook_spec.h"
#include "tailwick/hooks/codex_notify_line.h"
#include "tailwick/hooks/hook_lists.h"
#include "tailwick/hooks/json_hook_installer.h"
#include "tailwick/text/unicode_text.h"
#include "tailwick/text/utf8.h"

namespace {

using namespace tailwick;
using namespace tailwick::hooks;

// Odd on purpose: quotes, a backslash, a dollar and non-ASCII, so escaping is exercised too.
constexpr std::string_view kCli = "/opt/tw \"β\"\\$x/tailwick-cli";

void check(bool condition) {
  if (!condition) std::abort();
}

bool isSubsequence(const std::vector<const OrderedJson*>& wanted, const OrderedJson& list) {
  auto next = list.begin();
  for (const OrderedJson* element : wanted) {
    next = std::find(next, list.end(), *element);
    if (next == list.end()) return false;
    ++next;
  }
  return true;
}

// What the user had under "hooks" that is not ours must be there after an uninstall: every
// element of every list that is not own, in order, and every other value of an event the
// installer does not write to (an installed event's value that is not a list is replaced).
void checkUsersHooksSurvive(const OrderedJson& before, const OrderedJson& after,
                            const HookListSettings& row) {
  const OrderedJson* hooksBefore = json::objectMember(before, "hooks");
  if (!hooksBefore) return;
  const OrderedJson* hooksAfter = json::objectMember(after, "hooks");
  check(hooksAfter != nullptr);
  for (const auto& [event, value] : hooksBefore->items()) {
    const OrderedJson* survived = json::member(*hooksAfter, event);
    if (!value.is_array()) {
      if (std::find(row.events.begin(), row.events.end(), event) != row.events.end()) continue;
      check(survived && *survived == value);
      continue;
    }
    std::vector<const OrderedJson*> theirs;
    for (const OrderedJson& element : value) {
      if (!isOwnHookEntry(element)) theirs.push_back(&element);
    }
    if (theirs.empty()) continue;
    check(survived && survived->is_array() && isSubsequence(theirs, *survived));
  }
}

void checkOtherMembersSurvive(const OrderedJson& before, const OrderedJson& after,
                              std::string_view own) {
  for (const auto& [key, value] : before.items()) {
    if (key == own) continue;
    const OrderedJson* survived = json::member(after, key);
    check(survived && *survived == value);
  }
}

// The keys of `object` in their order, leaving out `skipped`.
std::vector<std::string> keysBesides(const OrderedJson& object,
                                     std::initializer_list<std::string_view> skipped) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) {
    if (std::find(skipped.begin(), skipped.end(), key) == skipped.end()) keys.push_back(key);
  }
  return keys;
}

void fuzzListMerger(const OrderedJson& root, const HookListSettings& row) {
  const OrderedJson installed = withMergedHookLists(root, row, kCli);
  check(containsOwnHookEntry(installed));
  check(withMergedHookLists(installed, row, kCli) == installed);
  // Whatever was parsed can be written, and the file form reads back as the same document.
  const Result<std::string> file = json::formatFile(installed);
  check(file.ok());
  const Result<OrderedJson> reread = json::parseInOrder(*file);
  check(reread.ok() && *reread == installed);

  const std::optional<OrderedJson> removed = withoutOwnHookEntries(installed);
  check(removed.has_value());
  check(!containsOwnHookEntry(*removed));
  checkOtherMembersSurvive(root, *removed, "hooks");
  const bool versionAdded = row.addsVersion && !json::member(root, "version");
  check(keysBesides(*removed, {"hooks", versionAdded ? "version" : "hooks"}) ==
        keysBesides(root, {"hooks"}));
  if (row.addsVersion && !json::member(root, "version")) {
    const OrderedJson* version = json::member(*removed, "version");
    check(version && *version == 1);
  }
  checkUsersHooksSurvive(root, *removed, row);
}

// The same merge on a file that keeps the event lists at its top level (Factory Droid's
// hooks.json): the document itself is the hooks object.
void fuzzTopLevelMerger(const OrderedJson& root, const HookListSettings& row) {
  const OrderedJson installed = withMergedTopLevelHookLists(root, row, kCli);
  check(listsContainOwnHookEntry(installed));
  check(withMergedTopLevelHookLists(installed, row, kCli) == installed);
  check(json::formatFile(installed).ok());

  OrderedJson removed = installed;
  purgeOwnHookEntries(removed);
  check(!listsContainOwnHookEntry(removed));
  checkUsersHooksSurvive(OrderedJson{{"hooks", root}}, OrderedJson{{"hooks", removed}}, row);
}

void fuzzAntigravity(const OrderedJson& root) {
  const OrderedJson installed = withAntigravityBlock(root, kCli);
  check(withAntigravityBlock(installed, kCli) == installed);
  checkOtherMembersSurvive(root, installed, "tailwick");
  check(keysBesides(installed, {"tailwick"}) == keysBesides(root, {"tailwick"}));
  check(json::formatFile(installed).ok());
}

std::vector<std::string> theirLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string line : splitCodexLines(text)) {
    if (isOwnCodexLine(line) || text::trimmed(line).empty()) continue;
    // A line that ended in a lone CR before the line feed reads back as CR LF.
    while (line.ends_with('\r')) line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

void fuzzCodex(std::string_view text) {
  if (!text::isValidUTF8(text)) return;  // refused before editing
  const std::optional<std::string> installed = codexTextWithNotify(text, kCli);
  const std::string removedAlone = codexTextWithoutNotify(text);
  check(theirLines(removedAlone) == theirLines(text));
  if (!installed) {
    check(text.find("notify") != std::string_view::npos);
    return;
  }
  const std::vector<std::string> lines = splitCodexLines(*installed);
  check(lines.size() >= 3 && lines[0] == kCodexMarkerLine && lines[1] == codexNotifyLine(kCli) &&
        lines[2].empty());
  check(installed->ends_with('\n'));
  check(codexTextHasNotify(*installed));
  // A line that itself ends in CR (a CR before a CR LF, or at the very end) meets the line feed
  // written after it and reads back as CR LF the next time: one round normalises it, so the
  // rounds are compared only for texts without one.
  if (text.ends_with('\r') || text.find("\r\r\n") != std::string_view::npos) return;
  check(codexTextWithNotify(*installed, kCli) == installed);
  check(codexTextWithoutNotify(*installed) == removedAlone);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const unsigned choice = data[0] % 7;
  if (choice == 6) {
    fuzzCodex(bytes);
    return 0;
  }

  const Result<OrderedJson> document = json::parseInOrder(bytes);
  if (!document.ok() || !document->is_object()) return 0;  // refused before editing
  constexpr AICodingTool kListTools[] = {AICodingTool::claudeCode, AICodingTool::cursor,
                                         AICodingTool::windsurf, AICodingTool::geminiCLI};
  if (choice < 4) {
    fuzzListMerger(*document, *hookListSettings(kListTools[choice]));
  } else if (choice == 4) {
    fuzzListMerger(*document, agentHookListSettings(*AgentHookSpec::spec(AICodingTool::auggie)));
    fuzzTopLevelMerger(*document,
                       agentHookListSettings(*AgentHookSpec::spec(AICodingTool::factoryDroid)));
  } else {
    fuzzAntigravity(*document);
  }
  return 0;
}
