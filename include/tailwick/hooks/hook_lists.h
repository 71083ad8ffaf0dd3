// The list merger shared by every JSON configuration that maps event names to lists of hook
// entries (Claude Code, Cursor, Windsurf, Gemini CLI and the generic tools that merge into their
// settings), and the removal of the system's entries from those lists.
//
// Own entries are recognised by the ownership marker alone. Installing first removes every own
// entry, under any event, then appends one fresh entry to each event's list: entries are never
// duplicated, always end up last, and a moved executable is re-pointed. Everything else in the
// document, other events' lists and the user's entries in the same lists included, is carried
// through in its order, and every member stays in its place: a member the document lacks is
// appended after the user's. Own entries themselves are written with sorted keys.
//
// The document functions are pure and never fail; they work on order-keeping values, so the
// tests for "equal" among them compare member order too. The file functions read with
// readJSONObject and write with writeJSONObject, and pass their failures on.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "tailwick/hooks/agent_hook_spec.h"
#include "tailwick/hooks/ai_coding_tool.h"
#include "tailwick/hooks/hook_command_text.h"
#include "tailwick/json/json.h"
#include "tailwick/platform/result.h"

namespace tailwick::hooks {

// A flat entry is the handler object itself; a group entry holds the handler in a one-element
// "hooks" list (with an empty "matcher" for the events that need one).
enum class HookEntryShape { flat, group };

// One tool's way of writing its hook lists.
struct HookListSettings {
  std::span<const std::string_view> events;  // appended to, in this order
  std::span<const std::string_view> matcherEvents;
  bool addsVersion;  // a missing top-level "version" becomes 1 (Cursor)
  HookEntryShape shape;
  std::string_view subcommand;            // "claude-hook", ..., or "agent-hook"
  std::optional<AICodingTool> agentTool;  // the tool id passed to agent-hook
  CommandEnding ending;                   // the tool's, see commandEnding
};

// The settings of Claude Code, Cursor, Windsurf and Gemini CLI; nothing for the other tools.
std::optional<HookListSettings> hookListSettings(AICodingTool tool);

// The settings of a generic tool whose format is nestedSettings: its events, group entries, no
// matcher, no "version", and "agent-hook <tool id>".
HookListSettings agentHookListSettings(const AgentHookSpec& spec);

// An entry is own when its "command" is a string containing the marker or, failing that, when its
// "hooks" member is a list of objects one of which has such a "command". A group holding a
// foreign handler next to an own one is own as a whole.
bool isOwnHookEntry(const OrderedJson& entry);

// Removes the own entries from every list in `hooks` (event name to list), whatever the event.
// Elements that are not own, of any type, stay in order; a group that is own but also holds the
// user's handlers stays with theirs alone. A list left empty, or empty to begin with, loses its
// key; the others keep their places. Values that are not lists are left alone.
void purgeOwnHookEntries(OrderedJson& hooks);

// `root` with a "hooks" object whose own entries are replaced by one fresh entry per event of
// `settings`. A "hooks" member that is not an object is replaced, as is an event's value that is
// not a list, each where it is. A missing "hooks" is appended after the user's members, and an
// event's list that it lacks after the events it has (the new ones in byte order); a list of an
// event of `settings` keeps its place even when it held only an own entry. Cursor's "version" is
// added last when missing and otherwise kept as it is.
OrderedJson withMergedHookLists(OrderedJson root, const HookListSettings& settings,
                                std::string_view cliPath);

// `root` taken as the hooks object itself, for files that keep the event lists at their top level
// (Factory Droid's hooks.json): own entries purged from every list, then one fresh entry appended
// per event of `settings`. Members that are not lists are left alone unless they are an event of
// `settings`, whose value is then replaced by a list.
OrderedJson withMergedTopLevelHookLists(OrderedJson root, const HookListSettings& settings,
                                        std::string_view cliPath);

// `root` with the own entries purged from its "hooks" object, or nothing when it has no "hooks"
// object (there is nothing to write then).
std::optional<OrderedJson> withoutOwnHookEntries(OrderedJson root);

// True when some list under the "hooks" object holds an own entry.
bool containsOwnHookEntry(const OrderedJson& root);

// True when some list in `hooks` (event name to list) holds an own entry.
bool listsContainOwnHookEntry(const OrderedJson& hooks);

// The merge on the file at `location`: a missing file starts as an empty object; a file that
// cannot be read or parsed, or is not an object, fails before anything is written.
Status mergeHookLists(const HookListSettings& settings, std::string_view cliPath,
                      const std::filesystem::path& location);

// The removal on the file at `location`. A missing file stays missing and a document without a
// "hooks" object is not rewritten; otherwise the file is rewritten even when nothing was own.
Status removeHookListEntries(const std::filesystem::path& location);

}  // namespace tailwick::hooks
