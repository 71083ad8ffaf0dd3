#include "desktop/pet_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace tailwick::app {
namespace {

std::vector<std::string> labels(const std::vector<MenuEntry>& entries) {
  std::vector<std::string> texts;
  for (const MenuEntry& entry : entries) texts.push_back(entry.label.empty() ? "--" : entry.label);
  return texts;
}

TEST(PetMenu, FocusEntryTellsTheTimeLeft) {
  EXPECT_EQ(focusLabel({FocusPhase::idle}), "Start focus");
  FocusSnapshot focusing{FocusPhase::focusing};
  focusing.remainingSeconds = 754;
  EXPECT_EQ(focusLabel(focusing), "Stop focus (12:34 left)");
  focusing.remainingSeconds = 3723;
  EXPECT_EQ(focusLabel(focusing), "Stop focus (1:02:03 left)");
  FocusSnapshot onBreak{FocusPhase::onBreak};
  onBreak.remainingSeconds = 299;
  EXPECT_EQ(focusLabel(onBreak), "Stop focus (break, 4:59 left)");
}

TEST(PetMenu, OffersEveryActionAndEachDueReminder) {
  std::vector<std::string> done, snoozed;
  PetMenuActions actions;
  actions.completeReminder = [&](const Uuid& id) { done.push_back(id.text()); };
  actions.snoozeReminder = [&](const Uuid& id) { snoozed.push_back(id.text()); };

  const std::vector<std::string> plain = {
      "Pet",         "Fetch", "Stretch break", "Water (log a cup)",
      "Start focus", "--",    "Save pup card", "Settings\u2026",
      "Hook status", "--",    "Quit"};
  EXPECT_EQ(labels(petMenuEntries({}, {}, std::nullopt, {}, {}, {}, actions)), plain);

  const DateTime now{std::chrono::sys_days{std::chrono::year{2025} / 3 / 1}};
  const Uuid id = *Uuid::parse("5A11C0DE-0000-4000-8000-000000000001");
  const std::vector<ReminderItem> due = {
      ReminderItem(id, "Stand up", now, ReminderRepeatRule::none, false, std::nullopt, now)};
  const std::vector<MenuEntry> entries = petMenuEntries({}, due, std::nullopt, {}, {}, {}, actions);
  EXPECT_EQ(labels(entries),
            (std::vector<std::string>{"Pet", "Fetch", "Stretch break", "Water (log a cup)",
                                      "Start focus", "--", "Due: Stand up", "--", "Save pup card",
                                      "Settings\u2026", "Hook status", "--", "Quit"}));
  const MenuEntry& reminder = entries[6];
  ASSERT_EQ(labels(reminder.submenu), (std::vector<std::string>{"Mark done", "Snooze 10 minutes"}));
  reminder.submenu[0].action();
  reminder.submenu[1].action();
  EXPECT_EQ(done, std::vector<std::string>{id.text()});
  EXPECT_EQ(snoozed, std::vector<std::string>{id.text()});
}

TEST(PetMenu, AShownNudgeIsAcknowledgedFromTheTop) {
  const struct {
    Nudge nudge;
    const char* label;
    std::vector<std::string> calls;
  } cases[] = {
      {Nudge::stretch, "Done stretching", {"acknowledge"}},
      {Nudge::water, "Drank some water", {"water", "acknowledge"}},
      {Nudge::walkies, "OK", {"acknowledge"}},
      {Nudge::reminder, "OK", {"acknowledge"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> calls;
    PetMenuActions actions;
    actions.acknowledge = [&] { calls.push_back("acknowledge"); };
    actions.water = [&] { calls.push_back("water"); };
    const std::vector<MenuEntry> entries = petMenuEntries({}, {}, c.nudge, {}, {}, {}, actions);
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(labels(entries)[0], c.label);
    EXPECT_EQ(labels(entries)[1], "--");
    EXPECT_EQ(labels(entries)[2], "Pet");
    entries[0].action();
    EXPECT_EQ(calls, c.calls);
  }
}

// A live session of `source` in `project`, in `state` since `since` before `now`.
AgentSession agentSession(const char* source, const char* project, const char* tag,
                          AgentStateValue state, Clock::time_point now,
                          std::chrono::seconds since) {
  AgentSession session;
  session.source = source;
  session.project = project;
  session.tag = tag;
  session.state = state;
  session.stateSince = now - since;
  return session;
}

TEST(PetMenu, AgentSessionsAreToldWithTheirStateAndHowLong) {
  using std::chrono::seconds;
  const Clock::time_point now{std::chrono::hours(100)};
  const struct {
    const char* source;
    const char* project;
    const char* tag;
    AgentStateValue state;
    seconds since;
    const char* label;
  } cases[] = {
      {"claude-code", "api", "2", AgentStateValue::needsInput, seconds(65),
       "Claude Code 2 · api — needs input for 1:05"},
      {"codex", "web", "", AgentStateValue::working, seconds(7),
       "OpenAI Codex CLI · web — working for 0:07"},
      {"gemini-cli", "", "", AgentStateValue::error, seconds(3723),
       "Gemini CLI — error for 1:02:03"},
      {"", "notes", "", AgentStateValue::thinking, seconds(0), "Agent · notes — thinking for 0:00"},
      {"my-bot", "", "", AgentStateValue::done, seconds(7), "my-bot — done for 0:07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(
        agentSessionLabel(agentSession(c.source, c.project, c.tag, c.state, now, c.since), now),
        c.label);
  }
}

TEST(PetMenu, AgentsHaveASectionBetweenTheFocusEntryAndTheDueRemindersWhileAnyIsLive) {
  const Clock::time_point now{std::chrono::hours(100)};
  PetMenuActions actions;
  const DateTime today{std::chrono::sys_days{std::chrono::year{2025} / 3 / 1}};
  const std::vector<ReminderItem> due = {
      ReminderItem(*Uuid::parse("5A11C0DE-0000-4000-8000-000000000001"), "Stand up", today,
                   ReminderRepeatRule::none, false, std::nullopt, today)};
  const std::vector<std::string> without =
      labels(petMenuEntries({}, due, std::nullopt, {}, {}, now, actions));
  EXPECT_EQ(std::count(without.begin(), without.end(), "Agents"), 0);
  EXPECT_TRUE(agentMenuEntries({}, {}, now, nullptr).empty());

  const std::vector<AgentSession> sessions = {
      agentSession("claude-code", "api", "", AgentStateValue::needsInput, now,
                   std::chrono::seconds(65)),
      agentSession("codex", "web", "", AgentStateValue::working, now, std::chrono::seconds(7)),
  };
  const std::vector<MenuEntry> entries =
      petMenuEntries({}, due, std::nullopt, sessions, {}, now, actions);
  EXPECT_EQ(labels(entries),
            (std::vector<std::string>{
                "Pet", "Fetch", "Stretch break", "Water (log a cup)", "Start focus", "--", "Agents",
                "Claude Code · api — needs input for 1:05",
                "OpenAI Codex CLI · web — working for 0:07", "--", "Due: Stand up", "--",
                "Save pup card", "Settings\u2026", "Hook status", "--", "Quit"}));
  // The heading is a title and the sessions are there to be read: none of them does anything.
  EXPECT_TRUE(entries[6].heading);
  for (std::size_t index = 6; index <= 8; ++index) {
    EXPECT_FALSE(entries[index].action) << entries[index].label;
    EXPECT_TRUE(entries[index].submenu.empty()) << entries[index].label;
  }
  EXPECT_FALSE(entries[7].heading);
}

TEST(PetMenu, ToolsFoundWithoutHooksAreWiredFromTheAgentsSection) {
  using T = hooks::AICodingTool;
  const Clock::time_point now{std::chrono::hours(100)};
  std::vector<T> wired;
  PetMenuActions actions;
  actions.wireTool = [&](T tool) { wired.push_back(tool); };

  // Without sessions the section holds the tools alone, after the same entries as ever.
  const std::vector<ToolOffer> found = {{T::codexCLI}, {T::kiro}};
  const std::vector<MenuEntry> entries =
      petMenuEntries({}, {}, std::nullopt, {}, found, now, actions);
  EXPECT_EQ(
      labels(entries),
      (std::vector<std::string>{"Pet", "Fetch", "Stretch break", "Water (log a cup)", "Start focus",
                                "--", "Agents", "Wire OpenAI Codex CLI", "Wire Kiro", "--",
                                "Save pup card", "Settings\u2026", "Hook status", "--", "Quit"}));
  EXPECT_TRUE(entries[6].heading);
  EXPECT_FALSE(entries[7].heading);
  entries[8].action();
  entries[7].action();
  EXPECT_EQ(wired, (std::vector<T>{T::kiro, T::codexCLI}));

  // After the sessions; a tool being wired is shown, not offered again.
  const std::vector<AgentSession> sessions = {
      agentSession("codex", "web", "", AgentStateValue::working, now, std::chrono::seconds(7))};
  const std::vector<MenuEntry> section =
      agentMenuEntries(sessions, {{T::claudeCode, true}, {T::windsurf}}, now, actions.wireTool);
  EXPECT_EQ(labels(section),
            (std::vector<std::string>{"--", "Agents",
                                      "OpenAI Codex CLI \u00b7 web \u2014 working for 0:07",
                                      "Wiring Claude Code\u2026", "Wire Windsurf"}));
  EXPECT_TRUE(section[3].heading);
  EXPECT_FALSE(section[3].action);
  section[4].action();
  EXPECT_EQ(wired.back(), T::windsurf);
}

}  // namespace
}  // namespace tailwick::app
