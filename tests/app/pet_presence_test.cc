#include "status/pet_presence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/temp_dir.h"

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 2025-03-05T14:30:00Z on the wall clock.
const std::chrono::system_clock::time_point kWall{
    std::chrono::sys_days{std::chrono::year{2025} / 3 / 5} + 14h + 30min};
const Clock::time_point kStart{100s};

AgentSession session(std::string source, std::string tag, std::string project,
                     AgentStateValue state, Clock::time_point since) {
  AgentSession agent;
  agent.source = std::move(source);
  agent.tag = std::move(tag);
  agent.project = std::move(project);
  agent.state = state;
  agent.stateSince = since;
  return agent;
}

const PetPresence kTerminal{"terminal", false, "only its pane", {}};

TEST(PetPresenceNote, WritesTheLiveSessionsAndReadsThemBack) {
  testing::TempDir root;
  const fs::path path = root.path() / "pet.json";
  {
    PetPresenceNote note(path, kTerminal);
    EXPECT_EQ(readPetPresence(path), kTerminal);

    // In their states for 90 s and 2.4 s when the note is written.
    note.update({session("claude-code", "1", "api", AgentStateValue::needsInput, kStart - 90s),
                 session("claude-code", "2", "", AgentStateValue::working, kStart - 2400ms)},
                kStart, kWall);
    EXPECT_EQ(testing::readFile(path),
              "{\n"
              "  \"agents\" : [\n"
              "    {\n"
              "      \"project\" : \"api\",\n"
              "      \"since\" : \"2025-03-05T14:28:30Z\",\n"
              "      \"source\" : \"claude-code\",\n"
              "      \"state\" : \"needs_input\",\n"
              "      \"tag\" : \"1\"\n"
              "    },\n"
              "    {\n"
              "      \"since\" : \"2025-03-05T14:29:58Z\",\n"
              "      \"source\" : \"claude-code\",\n"
              "      \"state\" : \"working\",\n"
              "      \"tag\" : \"2\"\n"
              "    }\n"
              "  ],\n"
              "  \"frontEnd\" : \"terminal\",\n"
              "  \"typing\" : false,\n"
              "  \"typingNote\" : \"only its pane\"\n"
              "}\n");
    const std::optional<PetPresence> read = readPetPresence(path);
    ASSERT_TRUE(read);
    const DateTime wall = std::chrono::floor<std::chrono::seconds>(kWall);
    EXPECT_EQ(read->agents,
              (std::vector<AgentPresence>{
                  {"claude-code", "1", "api", AgentStateValue::needsInput, wall - 90s},
                  {"claude-code", "2", "", AgentStateValue::working, wall - 2s}}));
    EXPECT_EQ(read->frontEnd, "terminal");
  }
  EXPECT_FALSE(fs::exists(path));
}

TEST(PetPresenceNote, RewritesOnlyAChangedListAndAtMostOnceASecond) {
  testing::TempDir root;
  const fs::path path = root.path() / "pet.json";
  PetPresenceNote note(path, kTerminal);
  const std::vector<AgentSession> one = {
      session("codex", "", "web", AgentStateValue::working, kStart - 5s)};
  note.update(one, kStart, kWall);
  ASSERT_EQ(readPetPresence(path)->agents.size(), 1u);

  // A missing file shows whether the note was written again.
  const auto rewritten = [&] { return fs::exists(path); };
  fs::remove(path);
  // The same list, the clocks read 0.7 s apart this time.
  note.update(one, kStart + 10s, kWall + 10700ms);
  EXPECT_FALSE(rewritten());

  std::vector<AgentSession> two = one;
  two.push_back(session("claude-code", "", "api", AgentStateValue::done, kStart + 10s));
  note.update(two, kStart + 10s, kWall + 10s);
  ASSERT_TRUE(rewritten());
  EXPECT_EQ(readPetPresence(path)->agents.size(), 2u);

  fs::remove(path);
  note.update(one, kStart + 10s + 999ms, kWall + 10s + 999ms);
  EXPECT_FALSE(rewritten()) << "rewritten within a second";
  note.update(one, kStart + 11s, kWall + 11s);
  ASSERT_TRUE(rewritten());
  EXPECT_EQ(readPetPresence(path)->agents.size(), 1u);

  note.update({}, kStart + 20s, kWall + 20s);
  EXPECT_EQ(readPetPresence(path), kTerminal);
}

TEST(PetPresence, ReadsWhatItCanOfTheAgents) {
  testing::TempDir root;
  const AgentPresence grok{"grok", "", "", AgentStateValue::thinking,
                           std::chrono::floor<std::chrono::seconds>(kWall)};
  const struct {
    const char* name;
    const char* agents;
    std::vector<AgentPresence> read;
  } cases[] = {
      {"an older pet's note", "", {}},
      {"not a list", R"(, "agents": {"state": "thinking"})", {}},
      {"entries that do not read are left out",
       R"(, "agents": [7, {"state": "sleepy", "since": "2025-03-05T14:30:00Z"},
           {"state": "thinking"}, {"state": "thinking", "since": "yesterday"},
           {"source": "grok", "state": "thinking", "since": "2025-03-05T14:30:00Z"}])",
       {grok}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = root.write(
        "pet.json", std::string(R"({"frontEnd": "desktop", "typing": true)") + c.agents + "}");
    const std::optional<PetPresence> read = readPetPresence(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->frontEnd, "desktop");
    EXPECT_TRUE(read->typingSeen);
    EXPECT_EQ(read->agents, c.read);
  }
}

TEST(PetPresence, WritesThePanelIconsStateAsText) {
  using State = PanelIconPresence::State;
  const struct {
    PanelIconPresence panelIcon;
    const char* text;
  } cases[] = {
      {{State::shown, ""}, "shown"},
      {{State::off, ""}, "off"},
      {{State::notShown, "no panel shows status icons on this desktop"},
       "not shown: no panel shows status icons on this desktop"},
      {{State::notShown, ""}, "not shown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(panelIconText(c.panelIcon), c.text);
    EXPECT_EQ(panelIconFromText(c.text), c.panelIcon);
  }
  for (const char* unknown : {"", "hidden", "Shown", "not shown:", "not shownx", "off: why"}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(panelIconFromText(unknown), std::nullopt);
  }
}

TEST(PetPresenceNote, RewritesAChangedPanelIconAtOnce) {
  testing::TempDir root;
  const fs::path path = root.path() / "pet.json";
  PetPresence desktop{"desktop", true, "", {}};
  desktop.panelIcon = PanelIconPresence{PanelIconPresence::State::notShown,
                                        "no panel shows status icons on this desktop"};
  PetPresenceNote note(path, desktop);
  EXPECT_EQ(testing::readFile(path),
            "{\n"
            "  \"agents\" : [],\n"
            "  \"frontEnd\" : \"desktop\",\n"
            "  \"panelIcon\" : \"not shown: no panel shows status icons on this desktop\",\n"
            "  \"typing\" : true,\n"
            "  \"typingNote\" : \"\"\n"
            "}\n");
  EXPECT_EQ(readPetPresence(path), desktop);

  // The same state is not written again; another is, however soon.
  fs::remove(path);
  note.setPanelIcon(*desktop.panelIcon);
  EXPECT_FALSE(fs::exists(path));
  note.setPanelIcon({PanelIconPresence::State::shown, ""});
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(readPetPresence(path)->panelIcon,
            (PanelIconPresence{PanelIconPresence::State::shown, ""}));
  note.setPanelIcon({PanelIconPresence::State::off, ""});
  EXPECT_EQ(readPetPresence(path)->panelIcon,
            (PanelIconPresence{PanelIconPresence::State::off, ""}));
  // Agents rewritten later keep it.
  note.update({session("codex", "", "web", AgentStateValue::working, kStart - 5s)}, kStart, kWall);
  EXPECT_EQ(readPetPresence(path)->panelIcon,
            (PanelIconPresence{PanelIconPresence::State::off, ""}));
}

TEST(PetPresence, ANoteWithoutAPanelIconHasNone) {
  testing::TempDir root;
  const fs::path path = root.path() / "pet.json";
  // The terminal pet's note has none.
  {
    PetPresenceNote note(path, kTerminal);
    EXPECT_EQ(testing::readFile(path).find("panelIcon"), std::string::npos);
  }
  const struct {
    const char* name;
    const char* member;
  } cases[] = {
      {"an older pet's note", ""},
      {"not a text", R"(, "panelIcon": true)"},
      {"a text this pet does not know", R"(, "panelIcon": "in the tray")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    root.write("pet.json",
               std::string(R"({"frontEnd": "desktop", "typing": true)") + c.member + "}");
    const std::optional<PetPresence> read = readPetPresence(path);
    ASSERT_TRUE(read) << "the rest of the note reads";
    EXPECT_EQ(read->frontEnd, "desktop");
    EXPECT_EQ(read->panelIcon, std::nullopt);
  }
}

}  // namespace
}  // namespace tailwick::app
