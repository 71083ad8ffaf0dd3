// Which AI tools the pet tells the user about, and what it says: a tool found on the machine
// without the pet's hooks is announced once, in a bubble, and offered in the menu for as long as
// it stays so; a tool announced once is not announced again. A tool seen with its hooks is
// forgotten, so that if its hooks are later removed it counts as new again; a tool that carries
// the hooks when the pet first looks is therefore never announced while they stay.
//
// Plain logic over what the probes saw: no files, no clock. Not thread-safe.
#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tailwick/hooks/ai_coding_tool.h"

namespace tailwick::app {

// What a look at one tool found.
struct ToolSighting {
  hooks::AICodingTool tool;
  bool detected = false;
  bool installed = false;  // the pet's hooks are in the tool's configuration
};

class ToolAnnouncements {
 public:
  // `announced`: the tools announced before, as remembered.
  explicit ToolAnnouncements(std::set<hooks::AICodingTool> announced = {});

  struct Outcome {
    // To announce now, in the order of the sightings; each is remembered as announced.
    std::vector<hooks::AICodingTool> announce;
    // Detected without hooks: what the menu offers to wire, in the order of the sightings.
    std::vector<hooks::AICodingTool> offered;
    // announced() changed, and should be saved.
    bool changed = false;
  };
  // Takes in one look at the tools. `mayAnnounce` is false for a look that only brings the offers
  // up to date (the menu opening): it still forgets the tools seen with hooks, and announces
  // nothing, so a tool it finds new waits for the next look that may.
  Outcome look(std::span<const ToolSighting> sightings, bool mayAnnounce);

  const std::set<hooks::AICodingTool>& announced() const { return announced_; }

 private:
  std::set<hooks::AICodingTool> announced_;
};

// The bubble for tools found, by their short names: "Found Codex — wire it from the menu",
// "Found Codex and Kiro — wire them from the menu", "Found Cursor, Codex and Kiro — ...";
// beyond three, the first two and how many more: "Found Cursor, Codex and 2 more — ...".
std::string foundToolsText(std::span<const hooks::AICodingTool> tools);

// What the bubble says once the menu's entry has run `install-hooks`: "Codex wired — restart it
// to hear from it"; on failure "Codex not wired: " and the first line of what tailwick-cli said,
// without its "tailwick-cli: " and "failed to install hooks: " (the bubble says both already),
// cut to kProblemCharacters with an ellipsis.
inline constexpr std::size_t kProblemCharacters = 48;
std::string wiredText(hooks::AICodingTool tool);
std::string notWiredText(hooks::AICodingTool tool, std::string_view said);

}  // namespace tailwick::app
