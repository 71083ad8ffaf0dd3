// The panel icon's menu: one GtkMenu, made once and handed to the indicator, which exports it over
// D-Bus and follows its items as they change, kept in step with the dog's menu entries. When the
// entries have the structure of the items shown (the same separators, headings, items and
// submenus in the same places) only the labels that differ are set, and each item runs its new
// entry's action; otherwise the items are made again.
//
// On the GTK thread.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop/pet_menu.h"

namespace tailwick::app {

// What keeping the menu in step takes: its items made again, or these labels set in place. Items
// are counted in the order they are made: each entry, then its submenu's entries, depth first.
struct MenuChange {
  bool rebuild = false;
  std::vector<std::pair<std::size_t, std::string>> relabels;  // item and its new label
  bool operator==(const MenuChange&) const = default;
};

// Whether the entries shown and the ones wanted differ in structure (then a rebuild), else which
// labels differ. Nothing to do when both are the same.
MenuChange menuChange(const std::vector<MenuEntry>& shown, const std::vector<MenuEntry>& wanted);

class PanelMenu {
 public:
  PanelMenu();  // empty
  ~PanelMenu();
  PanelMenu(const PanelMenu&) = delete;
  PanelMenu& operator=(const PanelMenu&) = delete;

  // The menu, owned here; whoever shows it takes a reference of their own.
  GtkMenu* menu() const { return GTK_MENU(menu_); }

  // Brings the items in step with `entries`; returns what that took.
  MenuChange show(std::vector<MenuEntry> entries);

 private:
  // One item of the menu and the action it runs, at an address that stays while the item lives.
  struct Slot {
    GtkWidget* item = nullptr;
    std::function<void()> action;
  };

  void build(const std::vector<MenuEntry>& entries);
  void clear();
  static void onActivate(GtkMenuItem*, gpointer slot);

  GtkWidget* menu_;
  std::vector<MenuEntry> shown_;
  std::vector<std::unique_ptr<Slot>> slots_;  // in the order the items are counted
};

}  // namespace tailwick::app
