// The pet's item in the desktop's panel, through the StatusNotifierItem interface of the indicator
// library: an icon by name from a folder of pictures, a label beside it, the title "Tailwick" and
// one menu, which the library exports over D-Bus (dbusmenu) and follows as its items change.
//
// The session bus is reached without blocking. The item is on the bus once connected, and shown
// once a panel's watcher has taken it; `reachChanged` tells of each change (never from the
// destructor). Where no panel watches for items the library would put up an old-style tray icon
// instead; this item does not, so it is either in a panel or nowhere, and says which.
//
// On the GTK thread.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "desktop/cairo_handles.h"

typedef struct _AppIndicator AppIndicator;

namespace tailwick::app {

class StatusIcon {
 public:
  enum class Reach {
    noPanel,  // no panel has taken the item (yet)
    noBus,    // there is no session bus to reach a panel through
    shown,
  };
  // `problem`: why the session bus could not be reached; empty otherwise.
  using ReachListener = std::function<void(Reach, const std::string& problem)>;

  struct Picture {
    std::string folder;  // the icon theme path; empty for the system's own icons
    std::string name;    // an icon name, "<name>.png" in `folder`
    bool operator==(const Picture&) const = default;
  };

  // Keeps a reference to `menu` while it lives; the menu's items stay the caller's to change.
  StatusIcon(Picture picture, GtkMenu* menu, ReachListener reachChanged);
  ~StatusIcon();  // takes the item off the bus
  StatusIcon(const StatusIcon&) = delete;
  StatusIcon& operator=(const StatusIcon&) = delete;

  void setPicture(const Picture& picture);
  // An empty label shows none; `guide` is the longest text the label may take, so that the
  // panel keeps its width as the digits change.
  void setLabel(const std::string& label, const std::string& guide);

  Reach reach() const { return reach_; }

 private:
  struct BusWait;
  static void onBus(GObject*, GAsyncResult* result, gpointer wait);
  static void onConnectionChanged(AppIndicator*, gboolean connected, gpointer self);
  void makeIndicator();
  void tell(Reach reach, const std::string& problem);

  Picture picture_;
  std::string label_;
  std::string guide_;
  GObjectPtr<GtkMenu> menu_;
  ReachListener reachChanged_;
  Reach reach_ = Reach::noPanel;
  BusWait* busWait_ = nullptr;  // while the bus is being reached
  GObjectPtr<GDBusConnection> bus_;
  GObjectPtr<AppIndicator> indicator_;
};

}  // namespace tailwick::app
