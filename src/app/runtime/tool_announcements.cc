/*
 * Decides which AI tools to announce or offer, and words the bubbles. A look sorts the sightings
 * against the remembered set, which is the one piece of state here; the text functions depend on
 * their arguments alone. The caller passes the tools to announce on to the text, and saves the set
 * when the outcome says it changed.
 */
#include "tool_announcements.h"

#include "agent_names.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick::app {
namespace {

// A bubble names at most this many tools; with more it names one fewer and counts the rest.
constexpr std::size_t kNamedTools = 3;
constexpr std::string_view kEllipsis = "\u2026";

// How tailwick-cli begins its error lines: its name, then what failed. Taken off in this order.
constexpr std::string_view kCommandPrefixes[] = {"tailwick-cli: ", "failed to install hooks: "};

std::string joinedNames(std::span<const hooks::AICodingTool> tools) {
  const bool counted = tools.size() > kNamedTools;
  // Three tools are all named; four give two names and 4 - 2 = 2 counted, so the count is never 1.
  const std::size_t named = counted ? kNamedTools - 1 : tools.size();
  std::string text;
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) text += i + 1 == named && !counted ? " and " : ", ";
    text += toolShortName(tools[i]);
  }
  if (counted) text += " and " + std::to_string(tools.size() - named) + " more";
  return text;
}

std::string firstSaidLine(std::string_view said) {
  for (const std::string& line : text::splitLines(said)) {
    std::string trimmed = text::trimmed(line);
    if (!trimmed.empty()) return trimmed;
  }
  return {};
}

}  // namespace

ToolAnnouncements::ToolAnnouncements(std::set<hooks::AICodingTool> announced)
    : announced_(std::move(announced)) {}

ToolAnnouncements::Outcome ToolAnnouncements::look(std::span<const ToolSighting> sightings,
                                                   bool mayAnnounce) {
  Outcome outcome;
  for (const ToolSighting& sighting : sightings) {
    if (sighting.installed) {
      // The erase stands left of `||` so that it runs even when an earlier sighting has already
      // set `changed`.
      outcome.changed = announced_.erase(sighting.tool) > 0 || outcome.changed;
      continue;
    }
    if (!sighting.detected) continue;
    outcome.offered.push_back(sighting.tool);
    // `mayAnnounce` is tested first, since the insert would otherwise mark the tool as announced
    // without a bubble.
    if (mayAnnounce && announced_.insert(sighting.tool).second) {
      outcome.announce.push_back(sighting.tool);
      outcome.changed = true;
    }
  }
  return outcome;
}

std::string foundToolsText(std::span<const hooks::AICodingTool> tools) {
  const char* pronoun = tools.size() == 1 ? "it" : "them";
  return "Found " + joinedNames(tools) + " \u2014 wire " + pronoun + " from the menu";
}

std::string wiredText(hooks::AICodingTool tool) {
  return std::string(toolShortName(tool)) + " wired \u2014 restart it to hear from it";
}

std::string notWiredText(hooks::AICodingTool tool, std::string_view said) {
  std::string text = std::string(toolShortName(tool)) + " not wired";
  const std::string line = firstSaidLine(said);
  // A view into `line`, which has to stay alive until the text is built.
  std::string_view problem = line;
  for (std::string_view prefix : kCommandPrefixes) {
    if (problem.starts_with(prefix)) problem.remove_prefix(prefix.size());
  }
  if (problem.empty()) return text;
  text += ": " + text::firstCharacters(problem, kProblemCharacters);
  // Exactly 48 characters get no ellipsis; 49 are cut to 48 and the ellipsis comes on top.
  if (text::characterCount(problem) > kProblemCharacters) text += kEllipsis;
  return text;
}

}  // namespace tailwick::app
