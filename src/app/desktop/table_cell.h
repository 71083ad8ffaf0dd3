// A cell of the tables in the desktop's windows (hook status, the settings' agents).
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace tailwick::app {

// A left-aligned label: bold for a heading; selectable, so it can be copied into a terminal,
// when asked.
inline GtkWidget* tableCell(const std::string& text, bool heading, bool selectable = false) {
  GtkWidget* label = gtk_label_new(nullptr);
  if (heading) {
    gchar* markup = g_markup_printf_escaped("<b>%s</b>", text.c_str());
    gtk_label_set_markup(GTK_LABEL(label), markup);
    g_free(markup);
  } else {
    gtk_label_set_text(GTK_LABEL(label), text.c_str());
  }
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_selectable(GTK_LABEL(label), selectable);
  return label;
}

}  // namespace tailwick::app
