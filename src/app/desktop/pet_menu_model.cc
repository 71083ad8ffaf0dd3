#include "pet_menu_model.h"

#include "desktop/settings/settings_app.h"

namespace tailwick::app {

void tellUser(const std::string& text, GtkMessageType type) {
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_DESTROY_WITH_PARENT, type,
                                             GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Tailwick");
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(dialog);
}

PetMenuModel::PetMenuModel(PetRuntime& runtime, Handlers handlers)
    : runtime_(runtime), handlers_(std::move(handlers)) {}

PetMenuActions PetMenuModel::actions() {
  PetMenuActions actions;
  actions.pet = [this] { runtime_.pet(); };
  actions.fetch = [this] { runtime_.fetch(); };
  actions.stretch = [this] { runtime_.stretchBreak(); };
  actions.water = [this] { runtime_.logWaterCup(wallClock()); };
  actions.toggleFocus = [this] { runtime_.toggleFocus(); };
  actions.completeReminder = [this](const Uuid& id) { runtime_.completeReminder(id, wallClock()); };
  actions.snoozeReminder = [this](const Uuid& id) {
    runtime_.snoozeReminder(id, kMenuSnoozeMinutes, wallClock());
  };
  actions.savePupCard = handlers_.savePupCard;
  actions.settings = [] {
    if (Status started = startSettingsProcess(); !started.ok()) {
      tellUser(started.description(), GTK_MESSAGE_ERROR);
    }
  };
  actions.hookStatus = [this] { hookStatus_.open(); };
  actions.quit = handlers_.quit;
  actions.acknowledge = [this] { runtime_.acknowledge(); };
  return actions;
}

std::vector<MenuEntry> PetMenuModel::entries() {
  return petMenuEntries(runtime_.focusSnapshot(), runtime_.dueReminders(wallClock()),
                        runtime_.machine().nudgeShown(), runtime_.agentSessions(), Clock::now(),
                        actions());
}

std::vector<MenuEntry> PetMenuModel::dueReminderEntries() {
  return dueReminderMenuEntries(runtime_.dueReminders(wallClock()), actions());
}

}  // namespace tailwick::app
