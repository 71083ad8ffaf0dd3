// The desktop pet's icon in the panel, while the profile's showMenuBarTimer is on: the dog's face
// in the running pet's breed, colours and dressing, the focus timer's time left beside it while
// a session runs, the title "Tailwick", and the dog's menu, whose items run what the right click's
// do. Turning the field off takes the icon away; turning it on brings it back.
//
// It follows the pet at most once a second, riding on the frames the pet draws anyway (asleep the
// dog still draws a few a second): nothing of its own wakes the pet. A second's look costs a few
// comparisons while nothing can change; the menu is made afresh and compared each second only
// while something in it moves with the clock (a focus session, agents at work, a nudge) or after a
// change that could reach it (the focus timer's state, a nudge, the agents, the reminders due, the
// tools offered).
//
// On the GTK thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/panel/status_icon.h"
#include "desktop/pet_menu_model.h"
#include "runtime/pet_runtime.h"
#include "status/pet_presence.h"
#include "tailwick/wellness/focus_snapshot.h"

namespace tailwick::app {

// "24:59" while focusing, "Break 4:59" on a break, nothing when no session runs.
std::string panelLabel(const FocusSnapshot& focus);
// The widest the label grows to while its digits change: each digit an 8 ("88:88").
std::string panelLabelGuide(const std::string& label);

// Why the icon is not shown where no panel took it.
inline constexpr char kNoPanelReason[] = "no panel shows status icons on this desktop";

class PanelIcon {
 public:
  using PresenceListener = std::function<void(const PanelIconPresence&)>;

  // Shows the icon at once when the profile wants it (it appears in the panel once the session
  // bus and a panel answer). `runtime` and `menu` outlive the icon.
  PanelIcon(PetRuntime& runtime, PetMenuModel& menu);
  ~PanelIcon();
  PanelIcon(const PanelIcon&) = delete;
  PanelIcon& operator=(const PanelIcon&) = delete;

  // Called after each frame the pet draws, with the frame's time.
  void afterFrame(Clock::time_point now);

  const PanelIconPresence& presence() const { return presence_; }
  // Told of each change of the presence, never from the destructor.
  void whenPresenceChanges(PresenceListener listener) { presenceChanged_ = std::move(listener); }

 private:
  struct Shown;
  // What the menu is made from, as far as it can be compared cheaply.
  struct MenuInputs {
    FocusSnapshot focus;
    std::optional<Nudge> nudge;
    std::size_t agents = 0;
    std::int64_t remindersDue = 0;
    std::vector<hooks::AICodingTool> toolsOffered;
    bool operator==(const MenuInputs&) const = default;
  };

  void follow();
  void show();
  void onReach(StatusIcon::Reach reach, const std::string& problem);
  void refreshFace();
  void refreshLabel();
  void refreshMenu();
  void setPresence(PanelIconPresence presence);

  PetRuntime& runtime_;
  PetMenuModel& menu_;
  PanelIconPresence presence_;
  PresenceListener presenceChanged_;
  std::optional<Clock::time_point> nextLook_;
  // There is no session bus: the icon waits to be turned off and on again before it tries anew.
  bool busMissing_ = false;
  std::unique_ptr<Shown> shown_;
};

}  // namespace tailwick::app
