// The menu a right click on the dog opens: while the dog asks for one, the acknowledgement of its
// nudge or reminder ("Done stretching", "Drank some water", "OK"); then Pet, Fetch, Stretch break,
// Water, the focus timer (start, or stop with the time left), while agents are at work or AI tools
// were found without the pet's hooks the "Agents" section (each live session, most urgent first,
// with its state and for how long, then an entry to wire each tool found), the reminders that
// are due (each to mark done or snooze for ten minutes), Save pup card, Settings…,
// Hook status and Quit.
//
// The entries are plain values, so what the menu offers can be checked without a display; the
// GTK menu is built from them when it opens.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/agent_board.h"
#include "tailwick/hooks/ai_coding_tool.h"
#include "tailwick/pet/pet_state_machine.h"
#include "tailwick/wellness/focus_snapshot.h"
#include "tailwick/wellness/reminder_item.h"

namespace tailwick::app {

struct MenuEntry {
  std::string label;  // empty for a separator
  std::function<void()> action;
  std::vector<MenuEntry> submenu;
  bool heading = false;  // a section's title: shown, not chosen
};

struct PetMenuActions {
  std::function<void()> pet, fetch, stretch, water, toggleFocus, savePupCard, settings, hookStatus,
      quit;
  // Ends the nudge or reminder on show; "Drank some water" also logs a cup through `water`.
  std::function<void()> acknowledge;
  std::function<void(const Uuid&)> completeReminder;
  std::function<void(const Uuid&)> snoozeReminder;
  // Installs the hooks of a tool found without them.
  std::function<void(hooks::AICodingTool)> wireTool;
};

// A tool found without the pet's hooks, and whether its hooks are being installed now.
struct ToolOffer {
  hooks::AICodingTool tool;
  bool wiring = false;
};

// Snoozing from the menu puts a reminder off this long.
inline constexpr int kMenuSnoozeMinutes = 10;

// A length of time as the focus timer shows it: "12:34", an hour or more "1:02:03"; below zero
// reads "0:00".
std::string clockText(std::int64_t seconds);

// "Start focus", or "Stop focus (12:34 left)", "Stop focus (break, 4:59 left)"; an hour or more
// reads "1:02:03".
std::string focusLabel(const FocusSnapshot& focus);

// What the menu calls acknowledging `nudge`.
std::string acknowledgeLabel(Nudge nudge);

// One agent session as the menu shows it at `now`: the tool, its tag, the project, its state and
// how long it has been in it: "Claude Code 2 · api — needs input for 1:05", "Agent — done for
// 0:07" for a message that named no tool and no project.
std::string agentSessionLabel(const AgentSession& session, Clock::time_point now);

// The entry that wires a tool found without hooks: "Wire OpenAI Codex CLI"; while its hooks are
// being installed, "Wiring OpenAI Codex CLI…", shown but not chosen.
MenuEntry wireToolEntry(const ToolOffer& offer,
                        const std::function<void(hooks::AICodingTool)>& wireTool);

// The Agents section: a separator, the heading "Agents", then an entry for each session in the
// order given, for reading only, then the wireToolEntry of each tool offered; nothing without
// sessions and tools.
std::vector<MenuEntry> agentMenuEntries(const std::vector<AgentSession>& sessions,
                                        const std::vector<ToolOffer>& tools, Clock::time_point now,
                                        const std::function<void(hooks::AICodingTool)>& wireTool);

// An entry for each reminder due, "Due: <title>", opening "Mark done" and "Snooze 10 minutes".
std::vector<MenuEntry> dueReminderMenuEntries(const std::vector<ReminderItem>& dueReminders,
                                              const PetMenuActions& actions);

// `agents`: the live agent sessions, most urgent first, shown as they stand at `now`; `tools`: the
// tools found without hooks.
std::vector<MenuEntry> petMenuEntries(const FocusSnapshot& focus,
                                      const std::vector<ReminderItem>& dueReminders,
                                      std::optional<Nudge> nudgeShown,
                                      const std::vector<AgentSession>& agents,
                                      const std::vector<ToolOffer>& tools, Clock::time_point now,
                                      const PetMenuActions& actions);

// Makes the GTK items of `entries` (separators, headings, items, submenus as menus of their own)
// and appends them to `menu`, calling `made` with each item and the entry it shows, depth first in
// the entries' order: there the caller attaches what the item runs.
using MenuItemMade = std::function<void(GtkWidget* item, const MenuEntry& entry)>;
void appendMenuItems(GtkWidget* menu, const std::vector<MenuEntry>& entries,
                     const MenuItemMade& made);

// Opens the entries as a menu at the pointer, for the button press `trigger`.
void popUpMenu(std::vector<MenuEntry> entries, const GdkEvent* trigger);

}  // namespace tailwick::app
