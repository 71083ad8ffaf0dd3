/*
 * Checks which coding tools get announced or offered for wiring, and the short texts that tell the
 * user about it. Each test plays a series of looks, built by seen, against one ToolAnnouncements,
 * which remembers the announced tools from look to look, so the order of the calls matters. A look
 * returns the tools to announce now, the tools still on offer and whether the remembered set
 * changed. The text tests need no such state and compare whole strings.
 */
#include "runtime/tool_announcements.h"

#include <gtest/gtest.h>

#include <set>

#include "runtime/agent_names.h"

namespace tailwick::app {
namespace {

using hooks::AICodingTool;
using T = AICodingTool;

// One look: which tools are found and which carry the hooks; every other tool is absent.
std::vector<ToolSighting> seen(std::set<AICodingTool> detected,
                               std::set<AICodingTool> hooked = {}) {
  // There is one sighting for each known tool, in the order of kAllCodingTools, whatever order a
  // test names them in. A tool in hooked but not in detected is a valid case: hooks without the
  // tool's folder.
  std::vector<ToolSighting> sightings;
  for (AICodingTool tool : hooks::kAllCodingTools) {
    sightings.push_back({tool, detected.contains(tool), hooked.contains(tool)});
  }
  return sightings;
}

using Tools = std::vector<AICodingTool>;

TEST(ToolAnnouncements, AnnouncesAToolFoundWithoutHooksOnce) {
  ToolAnnouncements announcements;
  ToolAnnouncements::Outcome first = announcements.look(seen({T::codexCLI}), true);
  // The second argument says whether this look may announce. Announce holds just the new tools,
  // while offered holds each tool found without hooks, new or not.
  EXPECT_EQ(first.announce, Tools{T::codexCLI});
  EXPECT_EQ(first.offered, Tools{T::codexCLI});
  EXPECT_TRUE(first.changed);
  EXPECT_EQ(announcements.announced(), std::set{T::codexCLI});

  // Seen again, and with another tool next to it: only the new one is told.
  ToolAnnouncements::Outcome again = announcements.look(seen({T::codexCLI, T::cursor}), true);
  EXPECT_EQ(again.announce, Tools{T::cursor});
  // Cursor comes before Codex although Codex was found first, so offered does not follow the order
  // of discovery.
  EXPECT_EQ(again.offered, (Tools{T::cursor, T::codexCLI}));
  ToolAnnouncements::Outcome quiet = announcements.look(seen({T::codexCLI, T::cursor}), true);
  EXPECT_TRUE(quiet.announce.empty());
  // Nothing was added or forgotten, so changed is false even though two tools are still on offer.
  EXPECT_FALSE(quiet.changed);
  EXPECT_EQ(quiet.offered, (Tools{T::cursor, T::codexCLI}));

  // Gone and back is still not new.
  EXPECT_TRUE(announcements.look(seen({}), true).offered.empty());
  // The look that found nothing did not make it forget Codex; a missing tool stays remembered.
  EXPECT_TRUE(announcements.look(seen({T::codexCLI}), true).announce.empty());

  // Remembered across a restart.
  ToolAnnouncements restarted(announcements.announced());
  // The set handed to the constructor already holds both tools, so neither is new.
  EXPECT_TRUE(restarted.look(seen({T::codexCLI, T::cursor}), true).announce.empty());
}

TEST(ToolAnnouncements, AnnouncesAgainOnceHooksSeenInstalledAreRemoved) {
  ToolAnnouncements announcements;
  ASSERT_EQ(announcements.look(seen({T::codexCLI}), true).announce, Tools{T::codexCLI});
  // Wired: no longer offered, and forgotten.
  ToolAnnouncements::Outcome wired = announcements.look(seen({T::codexCLI}, {T::codexCLI}), true);
  EXPECT_TRUE(wired.offered.empty());
  EXPECT_TRUE(wired.announce.empty());
  // Changed is true without any announcement, because forgetting Codex alters the remembered set
  // as much as adding it did.
  EXPECT_TRUE(wired.changed);
  EXPECT_TRUE(announcements.announced().empty());
  // Unwired: new again.
  EXPECT_EQ(announcements.look(seen({T::codexCLI}), true).announce, Tools{T::codexCLI});
}

TEST(ToolAnnouncements, NeverAnnouncesAToolHookedFromTheStart) {
  ToolAnnouncements announcements;
  for (int look = 0; look < 3; ++look) {
    ToolAnnouncements::Outcome outcome =
        announcements.look(seen({T::claudeCode, T::kiro}, {T::claudeCode, T::kiro}), true);
    EXPECT_TRUE(outcome.announce.empty());
    EXPECT_TRUE(outcome.offered.empty());
    // Unlike a tool wired after its announcement, these were never remembered, so there is nothing
    // to forget and no change on any of the three looks.
    EXPECT_FALSE(outcome.changed);
  }
  // Hooks found without the tool's folder count the same.
  EXPECT_TRUE(announcements.look(seen({}, {T::grok}), true).offered.empty());
  EXPECT_TRUE(announcements.announced().empty());
}

TEST(ToolAnnouncements, ALookThatMayNotAnnounceOnlyOffersAndForgets) {
  // Starts with Cursor remembered, so that its hooks give this look something to forget.
  ToolAnnouncements announcements({T::cursor});
  ToolAnnouncements::Outcome outcome =
      announcements.look(seen({T::codexCLI, T::cursor}, {T::cursor}), false);
  EXPECT_TRUE(outcome.announce.empty());
  EXPECT_EQ(outcome.offered, Tools{T::codexCLI});
  EXPECT_TRUE(outcome.changed);
  // Cursor was dropped because it now has hooks. Codex was offered but not added, since
  // remembering it here would keep the next look from announcing it.
  EXPECT_TRUE(announcements.announced().empty());
  // The next look that may tells the tool it found.
  EXPECT_EQ(announcements.look(seen({T::codexCLI}), true).announce, Tools{T::codexCLI});
}

TEST(ToolAnnouncements, OneBubbleNamesTheToolsFound) {
  const struct {
    Tools tools;
    std::string text;
  } cases[] = {
      {{T::codexCLI}, "Found Codex \u2014 wire it from the menu"},
      {{T::codexCLI, T::kiro}, "Found Codex and Kiro \u2014 wire them from the menu"},
      {{T::cursor, T::codexCLI, T::auggie},
       "Found Cursor, Codex and Auggie \u2014 wire them from the menu"},
      {{T::claudeCode, T::cursor, T::codexCLI, T::auggie},
       "Found Claude Code, Cursor and 2 more \u2014 wire them from the menu"},
      {{T::antigravity, T::claudeCode, T::cursor, T::windsurf, T::geminiCLI},
       "Found Antigravity, Claude Code and 3 more \u2014 wire them from the menu"},
  };
  // Up to three tools are named in full. From four on, the first two are named and the rest
  // counted, so five tools end in 3 more. A single tool takes it, several take them.
  for (const auto& c : cases) EXPECT_EQ(foundToolsText(c.tools), c.text);
}

TEST(ToolAnnouncements, SaysHowWiringWent) {
  EXPECT_EQ(wiredText(T::codexCLI), "Codex wired \u2014 restart it to hear from it");
  EXPECT_EQ(wiredText(T::copilotCLI), "Copilot CLI wired \u2014 restart it to hear from it");
  // The reason shown is the first line with text in it, less the program's name and the words
  // about failing to install hooks. Both long reasons keep 48 characters before the ellipsis, and
  // the opening curly quote counts as one of them although it is three bytes in UTF-8. With
  // nothing but white space, the colon goes too.
  const struct {
    std::string said;
    std::string text;
  } cases[] = {
      {"tailwick-cli: failed to install hooks: Permission denied",
       "Codex not wired: Permission denied"},
      {"\n  tailwick-cli: something else broke\nsecond line",
       "Codex not wired: something else broke"},
      {"tailwick-cli: failed to install hooks: Cannot read /home/rex/.codex/config.toml: Is a "
       "directory",
       "Codex not wired: Cannot read /home/rex/.codex/config.toml: Is a d\u2026"},
      {"Failed to execute child process \u201c/opt/tailwick-cli\u201d (No such file or directory)",
       "Codex not wired: Failed to execute child process \u201c/opt/tailwick-c\u2026"},
      {"", "Codex not wired"},
      {"  \n ", "Codex not wired"},
  };
  for (const auto& c : cases) EXPECT_EQ(notWiredText(T::codexCLI, c.said), c.text) << c.said;
}

TEST(ToolShortNames, NameEveryToolShortly) {
  const std::pair<AICodingTool, std::string_view> expected[] = {
      {T::codexCLI, "Codex"},
      {T::claudeCode, "Claude Code"},
      {T::cursor, "Cursor"},
      {T::windsurf, "Windsurf"},
      {T::geminiCLI, "Gemini CLI"},
      {T::antigravity, "Antigravity"},
      {T::qwenCode, "Qwen Code"},
      {T::factoryDroid, "Factory Droid"},
      {T::auggie, "Auggie"},
      {T::junie, "Junie"},
      {T::qoder, "Qoder"},
      {T::copilotCLI, "Copilot CLI"},
      {T::grok, "Grok"},
      {T::kiro, "Kiro"},
  };
  std::set<AICodingTool> named;
  for (const auto& [tool, name] : expected) {
    EXPECT_EQ(toolShortName(tool), name);
    named.insert(tool);
  }
  // Compares the tools in the table with the full list, so a tool added to kAllCodingTools fails
  // here until it has a row above. Sets are used because the order does not matter.
  EXPECT_EQ(named, std::set<AICodingTool>(std::begin(hooks::kAllCodingTools),
                                          std::end(hooks::kAllCodingTools)));
}

}  // namespace
}  // namespace tailwick::app
