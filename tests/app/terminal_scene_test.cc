#include "terminal/terminal_scene.h"

#include <gtest/gtest.h>

#include "tailwick/text/unicode_text.h"

namespace tailwick::app {
namespace {

TEST(TerminalScene, FitsTheDogBetweenBubbleAndStatusLine) {
  const SceneLayout layout = layoutScene(100, 40, 0, 0);
  ASSERT_TRUE(layout.fits);
  // Forty rows less the status, name and bubble rows leave 32 rows, that is 64 pixels.
  EXPECT_EQ(layout.dogPixels, 64);
  EXPECT_EQ(layout.dogColumn, 18);
  EXPECT_EQ(layout.dogPixelRow, 2 * 38 - 64);

  // Moved by a drag or a hop, but never out of the pane or below the name.
  const SceneLayout moved = layoutScene(100, 40, 500, 7);
  EXPECT_EQ(moved.dogColumn, 100 - 64);
  EXPECT_EQ(moved.dogPixelRow, layout.dogPixelRow);
  EXPECT_EQ(layoutScene(100, 40, 0, -9).dogPixelRow, layout.dogPixelRow - 9);
  EXPECT_EQ(layoutScene(100, 40, -500, -500).dogPixelRow, 0);
  EXPECT_EQ(layoutScene(100, 40, -500, 0).dogColumn, 0);

  EXPECT_EQ(layoutScene(400, 200, 0, 0).dogPixels, scene::kMaxDogPixels);
}

TEST(TerminalScene, ATooSmallPaneSaysTheSizeItNeeds) {
  EXPECT_TRUE(layoutScene(scene::kMinColumns, scene::kMinRows, 0, 0).fits);
  EXPECT_FALSE(layoutScene(scene::kMinColumns - 1, scene::kMinRows, 0, 0).fits);
  EXPECT_FALSE(layoutScene(scene::kMinColumns, scene::kMinRows - 1, 0, 0).fits);

  const SceneLayout layout = layoutScene(30, 15, 0, 0);
  EXPECT_FALSE(layout.fits);
  const ScreenBuffer screen = composeScene(layout, SceneContent{});
  std::string row;
  for (int column = 0; column < screen.columns(); ++column) row += screen.at(column, 7).glyph;
  EXPECT_EQ(row, "     Tailwick needs 26\u00D720     ");
}

TEST(TerminalScene, TheNeededSizeIsShortenedToThePane) {
  const struct {
    int columns;
    const char* text;
  } cases[] = {
      {80, "Tailwick needs 26\u00D720"},
      {20, "Tailwick needs 26\u00D720"},
      {19, "needs 26\u00D720"},
      {11, "needs 26\u00D720"},
      {10, "26\u00D720"},
      {5, "26\u00D720"},
      {4, "26\u00D7\u2026"},
      {1, "\u2026"},
      {0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    EXPECT_EQ(tooSmallText(c.columns), c.text);
    // Drawn on one row, never past its end.
    const ScreenBuffer screen = composeScene(layoutScene(c.columns, 3, 0, 0), SceneContent{});
    std::string row;
    for (int column = 0; column < screen.columns(); ++column) row += screen.at(column, 1).glyph;
    EXPECT_EQ(text::trimmed(row), c.text);
  }
}

TEST(TerminalScene, WrapsTheBubbleIntoThreeLinesAtMost) {
  const struct {
    const char* name;
    BubbleText bubble;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"one line", {"Woof! Done!", ""}, 20, {"Woof! Done!"}},
      {"between words",
       {"Claude needs your permission to use Bash", ""},
       16,
       {"Claude needs", "your permission", "to use Bash"}},
      {"a long word is cut", {"abcdefghijkl xy", ""}, 5, {"abcde", "fghij", "kl xy"}},
      {"more than three lines", {"a b c d e f g h", ""}, 3, {"a b", "c d", "e \u2026"}},
      {"hidden dots keep their place", {"Thinking.", ".."}, 20, {"Thinking.  "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bubbleLines(c.bubble, c.width), c.lines);
  }
}

TEST(TerminalScene, StatusLineShowsTheFocusTimerAndTheKeysOrANotice) {
  FocusSnapshot focus;
  focus.treatsToday = 2;
  EXPECT_EQ(
      statusText(focus, 3, std::nullopt, {}, 100),
      "treats 2  \u00B7  water 3    p pet  f fetch  t type  s stretch  w water  a ok  q quit");
  focus.phase = FocusPhase::focusing;
  focus.remainingSeconds = 24 * 60 + 13;
  EXPECT_EQ(statusText(focus, 0, std::string("profile.json: bad"), {}, 100),
            "focus 24:13  \u00B7  treats 2  \u00B7  water 0    profile.json: bad");
  focus.phase = FocusPhase::onBreak;
  focus.isPaused = true;
  focus.remainingSeconds = 59;
  EXPECT_EQ(statusText(focus, 0, std::string("x"), {}, 100),
            "break 0:59 (paused)  \u00B7  treats 2  \u00B7  water 0    x");
}

TEST(TerminalScene, KeysThatDoNotFitAreLeftOutLastFirst) {
  FocusSnapshot focus;
  focus.treatsToday = 2;
  const struct {
    int columns;
    const char* text;
  } cases[] = {
      {80, "treats 2  \u00B7  water 3    p pet  f fetch  t type  s stretch  w water  a ok  q quit"},
      {79, "treats 2  \u00B7  water 3    p pet  f fetch  t type  s stretch  w water  a ok"},
      {38, "treats 2  \u00B7  water 3    p pet  f fetch"},
      {37, "treats 2  \u00B7  water 3    p pet"},
      {29, "treats 2  \u00B7  water 3    p pet"},
      {28, "treats 2  \u00B7  water 3"},
      {10, "treats 2  \u00B7  water 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    EXPECT_EQ(statusText(focus, 3, std::nullopt, {}, c.columns), c.text);
  }

  // In the narrowest pane the dog is drawn in, no key is left half shown.
  const SceneLayout layout = layoutScene(scene::kMinColumns, scene::kMinRows, 0, 0);
  SceneContent content;
  content.status = statusText(focus, 3, std::nullopt, {}, layout.columns);
  const ScreenBuffer screen = composeScene(layout, content);
  std::string row;
  for (int column = 0; column < screen.columns(); ++column) {
    row += screen.at(column, layout.rows - 1).glyph;
  }
  EXPECT_EQ(row, "treats 2  \u00B7  water 3      ");
}

AgentSession session(std::string source, std::string tag, std::string project,
                     AgentStateValue state) {
  AgentSession agent;
  agent.source = std::move(source);
  agent.tag = std::move(tag);
  agent.project = std::move(project);
  agent.state = state;
  return agent;
}

TEST(TerminalScene, StatusLineLeadsWithTheLiveSessionsThatFit) {
  const std::vector<AgentSession> agents = {
      session("claude-code", "1", "api", AgentStateValue::needsInput),
      session("claude-code", "2", "api", AgentStateValue::working),
      session("codex", "", "web", AgentStateValue::thinking),
  };
  const struct {
    int columns;
    const char* text;
  } cases[] = {
      {80, "Claude Code 1 ? \u00B7 Claude Code 2 * \u00B7 OpenAI Codex CLI \u2026"},
      {54, "Claude Code 1 ? \u00B7 Claude Code 2 * \u00B7 OpenAI Codex CLI \u2026"},
      {53, "Claude Code 1 ? \u00B7 Claude Code 2 * \u00B7 +1"},
      {38, "Claude Code 1 ? \u00B7 Claude Code 2 * \u00B7 +1"},
      {37, "Claude Code 1 ? \u00B7 +2"},
      {19, "+3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    EXPECT_EQ(agentsStatus(agents, c.columns), c.text);
  }

  // Sessions that would read alike are told apart by their projects.
  EXPECT_EQ(agentsStatus({session("claude-code", "", "api", AgentStateValue::error),
                          session("claude-code", "", "web", AgentStateValue::done),
                          session("", "", "", AgentStateValue::working)},
                         80),
            "Claude Code (api) ! \u00B7 Claude Code (web) \u2713 \u00B7 Agent *");

  FocusSnapshot focus;
  focus.treatsToday = 2;
  EXPECT_EQ(statusText(focus, 3, std::nullopt, {agents[1]}, 100),
            "Claude Code 2 *    treats 2  \u00B7  water 3    p pet  f fetch  t type  s stretch  w "
            "water  a ok  q quit");
  EXPECT_EQ(agentsStatus({}, 100), "");
}

TEST(TerminalScene, AnAskingBubbleIsMarkedAndColoured) {
  const SceneLayout layout = layoutScene(60, 30, 0, 0);
  ASSERT_TRUE(layout.fits);
  const RGB collar{20, 90, 200};
  const struct {
    const char* name;
    bool asks;
    std::optional<RGB> accent;
    const char* line;
    std::optional<RGB> ink;
  } cases[] = {
      {"plain", false, collar, "Allow Bash?", std::nullopt},
      {"asks", true, collar, "! Allow Bash?", collar},
      {"asks without an accent", true, std::nullopt, "! Allow Bash?", scene::kAskingAccent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneContent content;
    content.bubble = BubbleText{"Allow Bash?", ""};
    content.bubbleAsks = c.asks;
    content.accent = c.accent;
    const ScreenBuffer screen = composeScene(layout, content);
    const auto rowText = [&](int row) {
      std::string text;
      for (int column = 0; column < screen.columns(); ++column)
        text += screen.at(column, row).glyph;
      return text;
    };
    int row = 0;
    while (row < screen.rows() && rowText(row).find("Allow") == std::string::npos) ++row;
    ASSERT_LT(row, screen.rows());
    int left = 0;
    while (left < screen.columns() && screen.at(left, row).glyph != "\u2502") ++left;
    std::string line;
    for (int column = left + 1; column < screen.columns(); ++column) {
      if (screen.at(column, row).glyph == "\u2502") break;
      line += screen.at(column, row).glyph;
    }
    EXPECT_EQ(text::trimmed(line), c.line);
    const Cell& first = screen.at(left + 2, row);
    EXPECT_EQ(first.foreground, c.ink);
    EXPECT_TRUE(first.bold);
    EXPECT_EQ(screen.at(left, row).foreground, c.ink);      // the border
    EXPECT_EQ(screen.at(left, row - 1).foreground, c.ink);  // its top corner
  }
}

TEST(TerminalScene, DrawsTheBubbleAboveTheDogAndTheNameBelow) {
  const SceneLayout layout = layoutScene(60, 30, 0, 0);
  ASSERT_TRUE(layout.fits);
  SceneContent content;
  content.bubble = BubbleText{"Woof!", ""};
  content.name = "Rex";
  content.status = "status";
  const ScreenBuffer screen = composeScene(layout, content);
  const auto rowText = [&](int row) {
    std::string text;
    for (int column = 0; column < screen.columns(); ++column) text += screen.at(column, row).glyph;
    return text;
  };
  const auto find = [&](const std::string& needle) {
    for (int row = 0; row < screen.rows(); ++row) {
      if (rowText(row).find(needle) != std::string::npos) return row;
    }
    return -1;
  };
  const int bubble = find("Woof!");
  const int name = find("Rex");
  ASSERT_GE(bubble, 1);
  EXPECT_LT(bubble * 2, layout.dogPixelRow + 20);  // above the ears
  EXPECT_EQ(name, 30 - 2);
  EXPECT_EQ(rowText(29).substr(0, 6), "status");
  EXPECT_NE(rowText(bubble - 1).find("\u256D"), std::string::npos);
}

}  // namespace
}  // namespace tailwick::app
