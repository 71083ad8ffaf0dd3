// The dog's menu as it stands at the moment it is asked for, for every place that shows it: a
// right click on the dog, the panel icon, the reminders badge. The entries come from the runtime's
// state (the focus timer, the reminders due, the nudge on show, the agents at work, the AI tools
// its scout found without hooks); their actions go to the runtime, or to the handlers the desktop
// pet gives for what only it can do.
//
// Wiring a tool runs this pet's tailwick-cli `install-hooks <tool>` without waiting for it; the
// dog then says how it went, and the tool's entry goes once its hooks are in place.
//
// On the GTK thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "desktop/cli_run.h"
#include "desktop/hook_status_window.h"
#include "desktop/pet_menu.h"
#include "runtime/pet_runtime.h"

namespace tailwick::app {

// A message box that goes when its button is pressed.
void tellUser(const std::string& text, GtkMessageType type);

class PetMenuModel {
 public:
  // `quit` ends the pet.
  PetMenuModel(PetRuntime& runtime, std::function<void()> quit);
  PetMenuModel(const PetMenuModel&) = delete;
  PetMenuModel& operator=(const PetMenuModel&) = delete;

  // Where the tools offered come from: a look at every tool made now (as a menu opens), or the
  // scout's last one (for a copy kept in step every second, which must not probe files each time).
  enum class ToolLook { fresh, last };
  // The whole menu.
  std::vector<MenuEntry> entries(ToolLook tools = ToolLook::fresh);
  // Only the reminders due now, each to mark done or snooze.
  std::vector<MenuEntry> dueReminderEntries();

 private:
  PetMenuActions actions();
  std::vector<ToolOffer> toolOffers(ToolLook look);
  void wire(hooks::AICodingTool tool);
  void wired(hooks::AICodingTool tool, const CLIOutcome& outcome);

  // Saves a pup card of the dog as it is now in the pictures folder, and says where.
  void savePupCard();

  PetRuntime& runtime_;
  std::function<void()> quit_;
  HookStatusWindow hookStatus_;
  std::map<hooks::AICodingTool, std::unique_ptr<CLIRun>> wiring_;  // installs under way
};

}  // namespace tailwick::app
