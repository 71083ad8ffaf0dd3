// The Agents page's table: each AI tool, whether it was found and whether its hooks are
// installed, with an Install or Remove button that runs this pet's own tailwick-cli
// (`install-hooks <tool>` or `uninstall-hooks <tool>`, no shell between), then reads the table
// again and shows what the command said.
//
// On the GTK thread; the widgets belong to the window.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/cli_run.h"
#include "status/hook_status.h"

namespace tailwick::app {

class AgentsTable {
 public:
  AgentsTable();
  ~AgentsTable();
  AgentsTable(const AgentsTable&) = delete;
  AgentsTable& operator=(const AgentsTable&) = delete;

  GtkWidget* widget() const { return box_; }
  // Reads every tool's state again.
  void refresh();

 private:
  struct Button {
    AgentsTable* table;
    std::string toolID;
    bool installed;
  };
  static void onClicked(GtkButton*, gpointer button);
  void run(const Button& button);
  void finish(const CLIOutcome& outcome);

  CLIChoice cli_;
  GtkWidget* box_ = nullptr;
  GtkWidget* grid_ = nullptr;
  GtkWidget* said_ = nullptr;  // what the last command said
  std::vector<std::unique_ptr<Button>> buttons_;
  std::unique_ptr<CLIRun> running_;  // the command under way; let go when the table goes
};

}  // namespace tailwick::app
