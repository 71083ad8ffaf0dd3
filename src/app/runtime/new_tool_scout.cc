/*
 * Compares the tools in the catalogue with what is installed below a home folder and reports the
 * difference to its owner through two callbacks. Turning it on loads the announced tools, starts
 * the folder watch and takes a first look; the watch and the menu's query then run that same look,
 * which probes the tools, refreshes the offered list, saves the announced set if it changed and
 * speaks last.
 */
#include "new_tool_scout.h"

#include "tailwick/hooks/install_state.h"
#include "tailwick/hooks/tool_configuration.h"
#include "tailwick/platform/paths.h"

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;
using hooks::AICodingTool;

// Every tool's detection entry below home: the places the watch follows.
std::vector<fs::path> detectionPlaces() {
  std::vector<fs::path> places;
  for (AICodingTool tool : hooks::kAllCodingTools) {
    if (const std::string_view place = hooks::homeDetectionPath(tool); !place.empty()) {
      places.emplace_back(place);
    }
  }
  return places;
}

// The tool's default configuration file, moved from the user's home to `home`.
fs::path configurationBelow(AICodingTool tool, const fs::path& home) {
  const fs::path standard = hooks::defaultConfigURL(tool);
  const fs::path relative = standard.lexically_relative(platform::homeDirectory());
  // With home /home/u, /home/u/.x/conf gives .x/conf and moves below `home`. A path outside the
  // user's home begins with ".." or has no relative form, so it stays where it is.
  if (relative.empty() || *relative.begin() == "..") return standard;
  return home / relative;
}

}  // namespace

ToolSighting sightTool(AICodingTool tool, const hooks::ProbeRoots& roots) {
  return {tool, hooks::isDetected(tool, roots),
          hooks::isInstalled(tool, configurationBelow(tool, roots.home))};
}

NewToolScout::Options NewToolScout::Options::standard() {
  return {hooks::currentProbeRoots(), defaultAnnouncedToolsPath()};
}

NewToolScout::NewToolScout(EventManager& events, Options options, Speech say, Speech tell)
    : events_(events), options_(std::move(options)), say_(std::move(say)), tell_(std::move(tell)) {}

void NewToolScout::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // The announced set stays in memory, so turning on again neither rereads the file nor forgets
  // what was told.
  if (!enabled) {
    watch_.reset();
    offered_.clear();
    return;
  }
  if (!announcements_) {
    AnnouncedToolsRead read = takeAnnouncedTools(options_.rememberedPath);
    if (read.problem) tell_(*read.problem);
    announcements_.emplace(std::move(read.tools));
  }
  // Watching first: whatever appears after the look below is seen by the watch.
  Result<std::unique_ptr<ToolFolderWatch>> watch = ToolFolderWatch::start(
      events_, options_.roots.home, detectionPlaces(), [this] { look(true); });
  if (watch.ok()) {
    watch_ = std::move(*watch);
  } else {
    // A failed watch does not stop the start: the look below still happens, but no later folder
    // change triggers one.
    tell_(watch.description());
  }
  look(true);
}

std::vector<AICodingTool> NewToolScout::offeredTools() {
  if (enabled_) look(false);
  return offered_;
}

// Needs announcements_ filled, which setEnabled(true) does before its first look; offeredTools()
// therefore asks only while enabled.
void NewToolScout::look(bool mayAnnounce) {
  std::vector<ToolSighting> sightings;
  for (AICodingTool tool : hooks::kAllCodingTools) {
    sightings.push_back(sightTool(tool, options_.roots));
  }
  ToolAnnouncements::Outcome outcome = announcements_->look(sightings, mayAnnounce);
  offered_ = std::move(outcome.offered);
  if (outcome.changed) {
    if (Status written = writeAnnouncedTools(options_.rememberedPath, announcements_->announced());
        !written.ok()) {
      // Told once until it changes: a folder that cannot be written stays so for a while.
      if (written.description() != lastWriteProblem_) tell_(written.description());
      lastWriteProblem_ = written.description();
    } else {
      lastWriteProblem_.reset();
    }
  }
  if (!outcome.announce.empty()) say_(foundToolsText(outcome.announce));
}

}  // namespace tailwick::app
