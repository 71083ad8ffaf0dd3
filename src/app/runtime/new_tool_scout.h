// Notices AI coding tools that appear on the machine without the pet's hooks. While it is on, it
// looks at every tool when it starts and again whenever one of the tools' folders comes or goes
// below home (ToolFolderWatch: nothing is polled, and the pet rests between events); each look
// goes to ToolAnnouncements, and the tools found new are told in one bubble through `say`. The
// tools announced are remembered in the state folder (announced_tools_file.h), so a restart does
// not announce them again. Off, it watches nothing, says nothing and offers nothing.
//
// Single-threaded, on the EventManager's thread; `say` and `tell` are called on it, never during
// setEnabled(false) or destruction.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "announced_tools_file.h"
#include "event_manager.h"
#include "tailwick/hooks/tool_detection.h"
#include "tool_announcements.h"
#include "tool_folder_watch.h"

namespace tailwick::app {

// What the probes of the hook bridge say of `tool` below `roots`: found, and carrying the pet's
// hooks in its default configuration file (taken below roots.home).
ToolSighting sightTool(hooks::AICodingTool tool, const hooks::ProbeRoots& roots);

class NewToolScout {
 public:
  struct Options {
    hooks::ProbeRoots roots;
    std::filesystem::path rememberedPath;
    // The user's home and the real root, and the file in the user's state folder.
    static Options standard();
  };
  using Speech = std::function<void(const std::string&)>;

  // `say`: a bubble for the user; `tell`: a problem for the pet's notices (a remembered file
  // that does not read or write, a watch that cannot start). Starts off.
  NewToolScout(EventManager& events, Options options, Speech say, Speech tell);
  NewToolScout(const NewToolScout&) = delete;
  NewToolScout& operator=(const NewToolScout&) = delete;

  // On: starts watching and looks at once, announcing what is new. Off: stops watching. Nothing
  // happens when it is already so.
  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }

  // Looks at every tool again without announcing, and gives those detected without hooks, in
  // the catalogue's order; nothing while off. For the menu, as it opens and after a tool was
  // wired.
  std::vector<hooks::AICodingTool> offeredTools();
  // What the last look offered, without looking again: for a cheap check of whether the menu
  // changed.
  const std::vector<hooks::AICodingTool>& lastOffered() const { return offered_; }

  // The watch while on, for tests.
  const ToolFolderWatch* watch() const { return watch_.get(); }

 private:
  void look(bool mayAnnounce);

  EventManager& events_;
  Options options_;
  Speech say_;
  Speech tell_;
  bool enabled_ = false;
  std::optional<ToolAnnouncements> announcements_;  // read from the file on the first start
  std::vector<hooks::AICodingTool> offered_;
  std::unique_ptr<ToolFolderWatch> watch_;
  std::optional<std::string> lastWriteProblem_;
};

}  // namespace tailwick::app
