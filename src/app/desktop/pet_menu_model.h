// The dog's menu as it stands at the moment it is asked for, for every place that shows it: a
// right click on the dog, the panel icon, the reminders badge. The entries come from the runtime's
// state (the focus timer, the reminders due, the nudge on show, the agents at work); their actions
// go to the runtime, or to the handlers the desktop pet gives for what only it can do.
//
// On the GTK thread.
#pragma once

#include <functional>
#include <vector>

#include "desktop/hook_status_window.h"
#include "desktop/pet_menu.h"
#include "runtime/pet_runtime.h"

namespace tailwick::app {

// A message box that goes when its button is pressed.
void tellUser(const std::string& text, GtkMessageType type);

class PetMenuModel {
 public:
  struct Handlers {
    std::function<void()> savePupCard;
    std::function<void()> quit;
  };

  PetMenuModel(PetRuntime& runtime, Handlers handlers);
  PetMenuModel(const PetMenuModel&) = delete;
  PetMenuModel& operator=(const PetMenuModel&) = delete;

  // The whole menu.
  std::vector<MenuEntry> entries();
  // Only the reminders due now, each to mark done or snooze.
  std::vector<MenuEntry> dueReminderEntries();

 private:
  PetMenuActions actions();

  PetRuntime& runtime_;
  Handlers handlers_;
  HookStatusWindow hookStatus_;
};

}  // namespace tailwick::app
