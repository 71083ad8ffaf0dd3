// The "Hook status" window: the table of `tailwick-pet status` (each AI tool, whether it was
// found, whether its hooks are installed) with the command that fixes each row, selectable so it
// can be copied into a terminal. One at a time; opening it again brings it to the front with
// fresh rows.
#pragma once

#include <gtk/gtk.h>

namespace tailwick::app {

class HookStatusWindow {
 public:
  HookStatusWindow() = default;
  ~HookStatusWindow();
  HookStatusWindow(const HookStatusWindow&) = delete;
  HookStatusWindow& operator=(const HookStatusWindow&) = delete;

  void open();

 private:
  static void onDestroy(GtkWidget*, gpointer);
  GtkWidget* window_ = nullptr;
};

}  // namespace tailwick::app
