#include "hook_status_window.h"

#include <string>

#include "desktop/table_cell.h"
#include "status/hook_status.h"

namespace tailwick::app {
namespace {

constexpr int kSpacing = 6;
constexpr int kBorder = 12;
constexpr const char* kHeadings[] = {"Tool", "Detected", "Hooks", "Fix"};

}  // namespace

HookStatusWindow::~HookStatusWindow() {
  if (window_) gtk_widget_destroy(window_);
}

void HookStatusWindow::onDestroy(GtkWidget*, gpointer data) {
  static_cast<HookStatusWindow*>(data)->window_ = nullptr;
}

void HookStatusWindow::open() {
  if (window_) gtk_widget_destroy(window_);
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), "Tailwick \u2014 Hook status");
  gtk_window_set_icon_name(GTK_WINDOW(window_), "tailwick");
  gtk_container_set_border_width(GTK_CONTAINER(window_), kBorder);
  g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);

  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), kSpacing);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 2 * kSpacing);
  for (int column = 0; column < 4; ++column) {
    gtk_grid_attach(GTK_GRID(grid), tableCell(kHeadings[column], true, false), column, 0, 1, 1);
  }
  const CLIChoice cli = thisCLI();
  int row = 1;
  for (const HookStatusRow& status : hookStatusRows(cli.path.string())) {
    gtk_grid_attach(GTK_GRID(grid), tableCell(status.tool, false, false), 0, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), tableCell(status.detected, false, false), 1, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), tableCell(status.hooks, false, false), 2, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), tableCell(status.fix, false, status.fix != kNothingToFix), 3,
                    row, 1, 1);
    ++row;
  }
  gtk_grid_attach(GTK_GRID(grid), tableCell(cliLine(cli), false, true), 0, row, 4, 1);
  gtk_container_add(GTK_CONTAINER(window_), grid);
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
}

}  // namespace tailwick::app
