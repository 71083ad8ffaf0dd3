#include "panel_menu.h"

namespace tailwick::app {
namespace {

// What an entry is, as far as the menu's structure goes; its words are not part of it.
enum class EntryKind { separator, heading, submenu, item };

EntryKind kindOf(const MenuEntry& entry) {
  if (entry.label.empty()) return EntryKind::separator;
  if (entry.heading) return EntryKind::heading;
  if (!entry.submenu.empty()) return EntryKind::submenu;
  return EntryKind::item;
}

bool sameStructure(const std::vector<MenuEntry>& a, const std::vector<MenuEntry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (kindOf(a[i]) != kindOf(b[i]) || !sameStructure(a[i].submenu, b[i].submenu)) return false;
  }
  return true;
}

// The labels of `wanted` that differ from those of `shown` (of the same structure), counting
// items from `next`.
void collectRelabels(const std::vector<MenuEntry>& shown, const std::vector<MenuEntry>& wanted,
                     std::size_t& next, MenuChange& change) {
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (shown[i].label != wanted[i].label) change.relabels.emplace_back(next, wanted[i].label);
    ++next;
    collectRelabels(shown[i].submenu, wanted[i].submenu, next, change);
  }
}

}  // namespace

MenuChange menuChange(const std::vector<MenuEntry>& shown, const std::vector<MenuEntry>& wanted) {
  MenuChange change;
  if (!sameStructure(shown, wanted)) {
    change.rebuild = true;
    return change;
  }
  std::size_t next = 0;
  collectRelabels(shown, wanted, next, change);
  return change;
}

PanelMenu::PanelMenu() : menu_(gtk_menu_new()) { g_object_ref_sink(menu_); }

PanelMenu::~PanelMenu() {
  gtk_widget_destroy(menu_);
  g_object_unref(menu_);
}

MenuChange PanelMenu::show(std::vector<MenuEntry> entries) {
  MenuChange change = menuChange(shown_, entries);
  if (change.rebuild) {
    clear();
    build(entries);
    gtk_widget_show_all(menu_);
  } else {
    for (const auto& [index, label] : change.relabels) {
      gtk_menu_item_set_label(GTK_MENU_ITEM(slots_[index]->item), label.c_str());
    }
    // The same items run the new entries' actions (a reminder in the same place may be another).
    std::size_t next = 0;
    const auto takeActions = [&](const auto& self, const std::vector<MenuEntry>& level) -> void {
      for (const MenuEntry& entry : level) {
        slots_[next++]->action = entry.action;
        self(self, entry.submenu);
      }
    };
    takeActions(takeActions, entries);
  }
  shown_ = std::move(entries);
  return change;
}

void PanelMenu::build(const std::vector<MenuEntry>& entries) {
  appendMenuItems(menu_, entries, [this](GtkWidget* item, const MenuEntry& entry) {
    slots_.push_back(std::make_unique<Slot>(Slot{item, entry.action}));
    if (entry.submenu.empty() && !entry.label.empty()) {
      g_signal_connect(item, "activate", G_CALLBACK(onActivate), slots_.back().get());
    }
  });
}

void PanelMenu::clear() {
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu_));
  for (GList* item = items; item; item = item->next) gtk_widget_destroy(GTK_WIDGET(item->data));
  g_list_free(items);
  slots_.clear();
}

void PanelMenu::onActivate(GtkMenuItem*, gpointer slot) {
  // A copy: the action may bring the menu in step, and so replace the slot's own.
  const std::function<void()> action = static_cast<Slot*>(slot)->action;
  if (action) action();
}

}  // namespace tailwick::app
