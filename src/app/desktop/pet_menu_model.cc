/*
 * Ties the menu to the running pet: the state is read when the entries are asked for, and the
 * actions are bound to runtime calls, windows or outside processes. Several actions capture
 * `this`, so entries must not be run once the model is gone. Wiring a tool spans two calls: wire
 * starts the command and keeps the run in wiring_, where toolOffers sees the tool as busy, and
 * wired removes it when the command ends and reports the result.
 */
#include "pet_menu_model.h"

#include "desktop/pup_card_export.h"
#include "desktop/settings/settings_app.h"
#include "runtime/tool_announcements.h"
#include "status/hook_status.h"
#include "tailwick/platform/paths.h"

namespace tailwick::app {

void tellUser(const std::string& text, GtkMessageType type) {
  // The text goes in as an argument to "%s", because a path or error message may itself contain
  // percent signs.
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_DESTROY_WITH_PARENT, type,
                                             GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Tailwick");
  // Closing the box from its frame also counts as a response, so it is destroyed either way.
  // Nothing here waits for the answer.
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(dialog);
}

namespace {

std::filesystem::path picturesFolder() {
  // GLib returns null when the user has no pictures folder configured; "Pictures" under the home
  // directory then stands in.
  if (const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES); pictures) {
    return pictures;
  }
  return platform::homeDirectory() / "Pictures";
}

}  // namespace

PetMenuModel::PetMenuModel(PetRuntime& runtime, std::function<void()> quit)
    : runtime_(runtime), quit_(std::move(quit)) {}

void PetMenuModel::savePupCard() {
  // Filled by position, so the order here must follow the order of PupCardContent's fields.
  const PupCardContent card{runtime_.breed(),
                            runtime_.paletteOverrides(),
                            runtime_.machine().currentPose(),
                            runtime_.profile().name,
                            runtime_.focusSnapshot().treatsToday,
                            runtime_.waterCupsToday()};
  Result<std::filesystem::path> saved = app::savePupCard(picturesFolder(), card, wallClock());
  tellUser(
      saved.ok() ? "Pup card saved to " + saved->string() : "No pup card: " + saved.description(),
      saved.ok() ? GTK_MESSAGE_INFO : GTK_MESSAGE_ERROR);
}

PetMenuActions PetMenuModel::actions() {
  PetMenuActions actions;
  actions.pet = [this] { runtime_.pet(); };
  actions.fetch = [this] { runtime_.fetch(); };
  actions.stretch = [this] { runtime_.stretchBreak(); };
  // The clock is read when the item is chosen, not when the menu is built, so a menu left open
  // still logs the right time.
  actions.water = [this] { runtime_.logWaterCup(wallClock()); };
  actions.toggleFocus = [this] { runtime_.toggleFocus(); };
  actions.completeReminder = [this](const Uuid& id) { runtime_.completeReminder(id, wallClock()); };
  actions.snoozeReminder = [this](const Uuid& id) {
    runtime_.snoozeReminder(id, kMenuSnoozeMinutes, wallClock());
  };
  actions.savePupCard = [this] { savePupCard(); };
  actions.settings = [] {
    if (Status started = startSettingsProcess(); !started.ok()) {
      tellUser(started.description(), GTK_MESSAGE_ERROR);
    }
  };
  actions.hookStatus = [this] { hookStatus_.open(); };
  actions.quit = quit_;
  actions.acknowledge = [this] { runtime_.acknowledge(); };
  actions.wireTool = [this](hooks::AICodingTool tool) { wire(tool); };
  return actions;
}

std::vector<ToolOffer> PetMenuModel::toolOffers(ToolLook look) {
  std::vector<ToolOffer> offers;
  NewToolScout* scout = runtime_.toolScout();
  // Without a scout there is nothing to offer, and the menu simply has no wiring entries.
  if (!scout) return offers;
  const std::vector<hooks::AICodingTool> tools =
      look == ToolLook::fresh ? scout->offeredTools() : scout->lastOffered();
  for (hooks::AICodingTool tool : tools) {
    offers.push_back({tool, wiring_.contains(tool)});
  }
  return offers;
}

void PetMenuModel::wire(hooks::AICodingTool tool) {
  // An entry built before the install began can still be chosen from another copy of the menu;
  // this keeps it to one run per tool.
  if (wiring_.contains(tool)) return;
  Result<std::unique_ptr<CLIRun>> started =
      CLIRun::start(thisCLI().path, {"install-hooks", std::string(hooks::rawValue(tool))},
                    [this, tool](const CLIOutcome& outcome) { wired(tool, outcome); });
  if (!started.ok()) {
    runtime_.say(notWiredText(tool, started.description()), kTellingSeconds);
    return;
  }
  // Stored only after a successful start, so a failed one leaves the tool free to be chosen again.
  wiring_[tool] = std::move(*started);
}

void PetMenuModel::wired(hooks::AICodingTool tool, const CLIOutcome& outcome) {
  wiring_.erase(tool);
  // The tool has left wiring_ on failure as well as success, so a failed install can be retried.
  runtime_.say(outcome.succeeded ? wiredText(tool) : notWiredText(tool, outcome.said),
               kTellingSeconds);
  // A look that sees the hooks forgets the tool was announced, and takes its entry away.
  if (NewToolScout* scout = runtime_.toolScout()) scout->offeredTools();
}

std::vector<MenuEntry> PetMenuModel::entries(ToolLook tools) {
  // Reminders are compared with the wall clock, while the time spent in a session's state is
  // measured on Clock, the one stateSince uses.
  return petMenuEntries(runtime_.focusSnapshot(), runtime_.dueReminders(wallClock()),
                        runtime_.machine().nudgeShown(), runtime_.agentSessions(),
                        toolOffers(tools), Clock::now(), actions());
}

std::vector<MenuEntry> PetMenuModel::dueReminderEntries() {
  return dueReminderMenuEntries(runtime_.dueReminders(wallClock()), actions());
}

}  // namespace tailwick::app
