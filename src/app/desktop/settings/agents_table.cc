/*
 * Shows the tools' hook states in a grid that is rebuilt whole on each refresh, and runs one
 * command at a time from its buttons. A click goes through onClicked to run, which starts the
 * command and keeps it in running_; finish lets it go, shows what it said and rebuilds the grid.
 * While running_ is set, the rebuilt buttons are insensitive.
 */
#include "agents_table.h"

#include <memory>

#include "desktop/table_cell.h"

namespace tailwick::app {
namespace {

// Gaps between the table's cells, in pixels.
constexpr int kRowGap = 6;
constexpr int kColumnGap = 18;
constexpr const char* kHeadings[] = {"Tool", "Detected", "Hooks", ""};

}  // namespace

AgentsTable::AgentsTable() : cli_(thisCLI()) {
  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, kRowGap);
  grid_ = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid_), kRowGap);
  gtk_grid_set_column_spacing(GTK_GRID(grid_), kColumnGap);
  said_ = gtk_label_new(nullptr);
  gtk_label_set_xalign(GTK_LABEL(said_), 0);
  gtk_label_set_selectable(GTK_LABEL(said_), TRUE);
  gtk_label_set_line_wrap(GTK_LABEL(said_), TRUE);
  gtk_box_pack_start(GTK_BOX(box_), grid_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box_), tableCell(cliLine(cli_), false), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box_), said_, FALSE, FALSE, 0);
  refresh();
}

AgentsTable::~AgentsTable() = default;

void AgentsTable::refresh() {
  // The list is a copy made for the caller, so destroying the children does not disturb the walk,
  // but it has to be freed here.
  GList* children = gtk_container_get_children(GTK_CONTAINER(grid_));
  for (GList* child = children; child; child = child->next)
    gtk_widget_destroy(GTK_WIDGET(child->data));
  g_list_free(children);
  // Cleared only after the buttons are destroyed, since their click handlers point at these
  // entries.
  buttons_.clear();
  for (int column = 0; column < 4; ++column) {
    gtk_grid_attach(GTK_GRID(grid_), tableCell(kHeadings[column], true), column, 0, 1, 1);
  }
  int row = 1;
  for (const HookStatusRow& status : hookStatusRows(cli_.path.string())) {
    gtk_grid_attach(GTK_GRID(grid_), tableCell(status.tool, false), 0, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid_), tableCell(status.detected, false), 1, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid_), tableCell(status.hooks, false), 2, row, 1, 1);
    // Any other text, whatever it says, gives a Remove button.
    const bool installed = status.hooks != "not installed";
    GtkWidget* button = gtk_button_new_with_label(installed ? "Remove" : "Install");
    gtk_widget_set_sensitive(button, cli_.found && !running_);
    // Each entry has its own allocation, so the pointer given to the signal stays good as the
    // vector grows.
    buttons_.push_back(std::make_unique<Button>(Button{this, status.toolID, installed}));
    g_signal_connect(button, "clicked", G_CALLBACK(onClicked), buttons_.back().get());
    gtk_grid_attach(GTK_GRID(grid_), button, 3, row, 1, 1);
    ++row;
  }
  gtk_widget_show_all(grid_);
}

void AgentsTable::onClicked(GtkButton*, gpointer data) {
  const Button& button = *static_cast<Button*>(data);
  button.table->run(button);
}

void AgentsTable::run(const Button& button) {
  if (running_) return;
  const std::string command = button.installed ? "uninstall-hooks" : "install-hooks";
  Result<std::unique_ptr<CLIRun>> started = CLIRun::start(
      cli_.path, {command, button.toolID}, [this](const CLIOutcome& outcome) { finish(outcome); });
  if (!started.ok()) {
    gtk_label_set_text(GTK_LABEL(said_), started.description().c_str());
    return;
  }
  running_ = std::move(*started);
  // This frees the entry `button` refers to, so it must not be read from here on.
  refresh();
}

void AgentsTable::finish(const CLIOutcome& outcome) {
  running_.reset();
  gtk_label_set_text(GTK_LABEL(said_), outcome.said.c_str());
  // running_ has to be empty by now, or the new buttons would come out insensitive.
  refresh();
}

}  // namespace tailwick::app
