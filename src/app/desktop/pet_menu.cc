#include "pet_menu.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "runtime/agent_names.h"

namespace tailwick::app {
std::string clockText(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(0, seconds);
  char text[32];
  const std::int64_t hours = seconds / 3600;
  const std::int64_t minutes = seconds / 60 % 60;
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds % 60));
  }
  return text;
}

namespace {

struct AcknowledgeLabel {
  Nudge nudge;
  const char* label;
};

constexpr AcknowledgeLabel kAcknowledgeLabels[] = {
    {Nudge::reminder, "OK"},
    {Nudge::stretch, "Done stretching"},
    {Nudge::walkies, "OK"},
    {Nudge::water, "Drank some water"},
};

// The entries' actions outlive the menu's build: each menu item holds its own copy.
void onActivate(GtkMenuItem*, gpointer data) {
  const auto* action = static_cast<const std::function<void()>*>(data);
  if (*action) (*action)();
}

void deleteAction(gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }

void destroyWhenClosed(GtkMenuShell* menu, gpointer) {
  // Activation runs after "deactivate"; the menu goes once the loop is idle again.
  g_idle_add(
      [](gpointer widget) -> gboolean {
        gtk_widget_destroy(GTK_WIDGET(widget));
        return G_SOURCE_REMOVE;
      },
      menu);
}

}  // namespace

std::string focusLabel(const FocusSnapshot& focus) {
  switch (focus.phase) {
    case FocusPhase::idle:
      return "Start focus";
    case FocusPhase::focusing:
      return "Stop focus (" + clockText(focus.remainingSeconds) + " left)";
    case FocusPhase::onBreak:
      return "Stop focus (break, " + clockText(focus.remainingSeconds) + " left)";
  }
  return "Start focus";
}

std::string acknowledgeLabel(Nudge nudge) {
  for (const AcknowledgeLabel& entry : kAcknowledgeLabels) {
    if (entry.nudge == nudge) return entry.label;
  }
  return "OK";
}

std::string agentSessionLabel(const AgentSession& session, Clock::time_point now) {
  std::string label = agentDisplayName(session.source);
  if (!session.tag.empty()) label += " " + session.tag;
  if (!session.project.empty()) label += " · " + session.project;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - session.stateSince);
  return label + " — " + std::string(agentStateWords(session.state)) + " for " +
         clockText(seconds.count());
}

MenuEntry wireToolEntry(const ToolOffer& offer,
                        const std::function<void(hooks::AICodingTool)>& wireTool) {
  const std::string name(hooks::displayName(offer.tool));
  if (offer.wiring) return {"Wiring " + name + "\u2026", nullptr, {}, true};
  std::function<void()> wire = [wireTool, tool = offer.tool] {
    if (wireTool) wireTool(tool);
  };
  return {"Wire " + name, std::move(wire), {}};
}

std::vector<MenuEntry> agentMenuEntries(const std::vector<AgentSession>& sessions,
                                        const std::vector<ToolOffer>& tools, Clock::time_point now,
                                        const std::function<void(hooks::AICodingTool)>& wireTool) {
  if (sessions.empty() && tools.empty()) return {};
  std::vector<MenuEntry> entries = {{}, {"Agents", nullptr, {}, true}};
  for (const AgentSession& session : sessions) {
    entries.push_back({agentSessionLabel(session, now), nullptr, {}});
  }
  for (const ToolOffer& offer : tools) entries.push_back(wireToolEntry(offer, wireTool));
  return entries;
}

std::vector<MenuEntry> dueReminderMenuEntries(const std::vector<ReminderItem>& dueReminders,
                                              const PetMenuActions& actions) {
  std::vector<MenuEntry> entries;
  for (const ReminderItem& reminder : dueReminders) {
    const Uuid id = reminder.id;
    entries.push_back({"Due: " + reminder.title,
                       nullptr,
                       {{"Mark done", [done = actions.completeReminder, id] { done(id); }, {}},
                        {"Snooze " + std::to_string(kMenuSnoozeMinutes) + " minutes",
                         [snooze = actions.snoozeReminder, id] { snooze(id); },
                         {}}}});
  }
  return entries;
}

std::vector<MenuEntry> petMenuEntries(const FocusSnapshot& focus,
                                      const std::vector<ReminderItem>& dueReminders,
                                      std::optional<Nudge> nudgeShown,
                                      const std::vector<AgentSession>& agents,
                                      const std::vector<ToolOffer>& tools, Clock::time_point now,
                                      const PetMenuActions& actions) {
  std::vector<MenuEntry> entries;
  if (nudgeShown) {
    std::function<void()> acknowledge = actions.acknowledge;
    if (*nudgeShown == Nudge::water) {
      acknowledge = [water = actions.water, acknowledge] {
        if (water) water();
        if (acknowledge) acknowledge();
      };
    }
    entries.push_back({acknowledgeLabel(*nudgeShown), std::move(acknowledge), {}});
    entries.push_back({});
  }
  entries.insert(entries.end(), {
                                    {"Pet", actions.pet, {}},
                                    {"Fetch", actions.fetch, {}},
                                    {"Stretch break", actions.stretch, {}},
                                    {"Water (log a cup)", actions.water, {}},
                                    {focusLabel(focus), actions.toggleFocus, {}},
                                });
  for (MenuEntry& entry : agentMenuEntries(agents, tools, now, actions.wireTool)) {
    entries.push_back(std::move(entry));
  }
  if (!dueReminders.empty()) entries.push_back({});
  for (MenuEntry& entry : dueReminderMenuEntries(dueReminders, actions)) {
    entries.push_back(std::move(entry));
  }
  entries.push_back({});
  entries.push_back({"Save pup card", actions.savePupCard, {}});
  entries.push_back({"Settings\u2026", actions.settings, {}});
  entries.push_back({"Hook status", actions.hookStatus, {}});
  entries.push_back({});
  entries.push_back({"Quit", actions.quit, {}});
  return entries;
}

void appendMenuItems(GtkWidget* menu, const std::vector<MenuEntry>& entries,
                     const MenuItemMade& made) {
  for (const MenuEntry& entry : entries) {
    GtkWidget* item = entry.label.empty() ? gtk_separator_menu_item_new()
                                          : gtk_menu_item_new_with_label(entry.label.c_str());
    if (entry.heading) gtk_widget_set_sensitive(item, FALSE);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    made(item, entry);
    if (!entry.submenu.empty()) {
      GtkWidget* submenu = gtk_menu_new();
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
      appendMenuItems(submenu, entry.submenu, made);
    }
  }
}

void popUpMenu(std::vector<MenuEntry> entries, const GdkEvent* trigger) {
  GtkWidget* menu = gtk_menu_new();
  appendMenuItems(menu, entries, [](GtkWidget* item, const MenuEntry& entry) {
    if (!entry.submenu.empty() || !entry.action) return;
    g_signal_connect_data(item, "activate", G_CALLBACK(onActivate),
                          new std::function<void()>(entry.action), deleteAction, GConnectFlags{});
  });
  gtk_widget_show_all(menu);
  g_signal_connect(menu, "deactivate", G_CALLBACK(destroyWhenClosed), nullptr);
  gtk_menu_popup_at_pointer(GTK_MENU(menu), trigger);
}

}  // namespace tailwick::app
