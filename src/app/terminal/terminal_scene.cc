/*
 * Works out where the dog sits in a pane and paints one frame around it in cells. layoutScene
 * comes first and fixes the dog's size and place; composeScene then draws by that layout, and its
 * fits flag decides between the whole scene and a short size notice. The status line is built
 * separately by statusText and reaches the drawing as plain text inside SceneContent. The dog is
 * placed in pixel rows and all text in cell rows, two pixel rows to a cell, so mixing the units
 * moves things by a factor of two. Nothing is kept between calls.
 */
#include "terminal_scene.h"

#include <algorithm>
#include <cstdio>

#include "runtime/agent_names.h"
#include "tailwick/text/unicode_text.h"

namespace tailwick::app {
namespace {

// A pane too small for the scene says what it needs, in the longest of these that fits.
constexpr std::string_view kTooSmallForms[] = {"Tailwick needs ", "needs ", ""};
constexpr std::string_view kTimes = "\u00D7";
constexpr std::string_view kEllipsis = "\u2026";

// The keys, in the order they are dropped from the end when the status line is too narrow.
constexpr std::string_view kKeyHints[] = {"p pet",   "f fetch", "t type", "s stretch",
                                          "w water", "a ok",    "q quit"};
constexpr std::string_view kKeyHintGap = "  ";
// Between the counts and the keys or a notice.
constexpr std::string_view kStatusGap = "    ";

// Each agent state's mark in the status line, one column wide in any UTF-8 terminal.
struct StateMark {
  AgentStateValue state;
  std::string_view mark;
};

constexpr StateMark kStateMarks[] = {
    {AgentStateValue::needsInput, "?"}, {AgentStateValue::error, "!"},
    {AgentStateValue::working, "*"},    {AgentStateValue::thinking, "\u2026"},
    {AgentStateValue::done, "\u2713"},  {AgentStateValue::idle, "-"},
};

constexpr std::string_view kAgentSeparator = " \u00B7 ";
// Between the sessions and the rest of the status line.
constexpr std::string_view kAgentsGap = "    ";
// A project named in the status line is cut to this many characters.
constexpr std::size_t kAgentProjectCharacters = 16;

// Fitting and centring count one column per character. Byte lengths would be too large: the
// ellipsis is one column but three bytes in UTF-8.
int characterWidth(std::string_view text) { return static_cast<int>(text::characterCount(text)); }

std::string_view stateMark(AgentStateValue state) {
  for (const StateMark& row : kStateMarks) {
    if (row.state == state) return row.mark;
  }
  // A state without a row in the table gets the same mark as idle.
  return "-";
}

// The session's tool and tag; its project too when another session would read the same.
std::vector<std::string> agentLabels(const std::vector<AgentSession>& agents) {
  // All names are gathered before any label is built, because whether a name needs its project
  // depends on the whole list.
  std::vector<std::string> names;
  for (const AgentSession& agent : agents) {
    names.push_back(agentDisplayName(agent.source) + (agent.tag.empty() ? "" : " " + agent.tag));
  }
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < agents.size(); ++i) {
    std::string label = names[i];
    // The count includes the session itself, so a unique name gives 1. Every session of an alike
    // group gets its project, not just the later ones; one without a project keeps the bare name.
    const bool alike = std::count(names.begin(), names.end(), names[i]) > 1;
    const std::string project =
        text::clipped(boundedProject(agents[i].project).value_or(""), kAgentProjectCharacters);
    if (alike && !project.empty()) label += " (" + project + ")";
    labels.push_back(label + " " + std::string(stateMark(agents[i].state)));
  }
  return labels;
}

void drawCentred(ScreenBuffer& screen, int row, std::string_view text, bool bold) {
  const std::string cut = text::firstCharacters(text, static_cast<std::size_t>(screen.columns()));
  const int column = std::max(0, (screen.columns() - characterWidth(cut)) / 2);
  screen.writeText(column, row, cut, std::nullopt, std::nullopt, bold);
}

void drawBubble(ScreenBuffer& screen, const SceneLayout& layout, const BubbleText& bubble,
                bool asks, RGB accent) {
  // The 4 columns taken off are the box's own: a border and a blank on each side, added back in
  // boxWidth. A 26-column pane leaves 22 for text.
  const int maxWidth = std::min(scene::kBubbleMaxTextWidth, layout.columns - 4);
  if (maxWidth < 4) return;
  // The asking mark is joined on before wrapping, so its two characters count towards the first
  // line's width.
  const std::vector<std::string> lines = bubbleLines(
      asks ? BubbleText{std::string(scene::kAskingMark) + bubble.visible, bubble.hidden} : bubble,
      maxWidth);
  if (lines.empty()) return;
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, characterWidth(line));

  const int boxWidth = width + 4;
  const int headRow =
      (layout.dogPixelRow + static_cast<int>(scene::kHeadTopUnits * layout.dogPixels / 128.0)) / 2;
  // The tail sits one row above the ears, but never so high that the box would start above row 0.
  // With a 32-pixel dog at pixel row 12, headRow is (12 + 2) / 2 = 7 and the tail goes in row 6;
  // one line of text then puts the top border in row 3. When the dog is dragged to the top, the
  // first term wins and the box overlaps it.
  const int tailRow = std::max(static_cast<int>(lines.size()) + 2, headRow - 1);
  const int top = tailRow - static_cast<int>(lines.size()) - 2;
  const int centre = layout.dogColumn + layout.dogPixels / 2;
  const int left = std::clamp(centre - boxWidth / 2, 0, std::max(0, layout.columns - boxWidth));

  const std::optional<RGB> ink = asks ? std::optional(accent) : std::nullopt;
  std::string rule;
  for (int i = 0; i < boxWidth - 2; ++i) rule += "\u2500";
  screen.writeText(left, top, "\u256D" + rule + "\u256E", ink);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const int row = top + 1 + static_cast<int>(index);
    screen.writeText(left, row, "\u2502", ink);
    screen.writeText(left + 2, row, lines[index], ink, std::nullopt, true);
    screen.writeText(left + boxWidth - 1, row, "\u2502", ink);
  }
  screen.writeText(left, tailRow - 1, "\u2570" + rule + "\u256F", ink);
  const int tailColumn = std::clamp(centre, left + 1, left + boxWidth - 2);
  // Written after the bottom border, as it replaces one piece of that rule. The clamp above keeps
  // it off the corners.
  screen.writeText(tailColumn, tailRow - 1, "\u252C", ink);
  screen.writeText(tailColumn, tailRow, "\u2575", ink);
}

}  // namespace

SceneLayout layoutScene(int columns, int rows, int shiftColumns, int shiftPixelRows) {
  SceneLayout layout{columns, rows};
  const int dogRows = rows - scene::kStatusRows - scene::kNameRows - scene::kBubbleRows;
  int pixels = std::min({columns - scene::kDogMarginColumns, dogRows * 2, scene::kMaxDogPixels});
  // An even size keeps restingRow even, so the resting dog fills whole cell rows. This comes
  // before the minimum check, so 25 becomes 24 and still fits.
  pixels -= pixels % 2;
  if (pixels < scene::kMinDogPixels) return layout;

  layout.fits = true;
  // For 80 by 24 cells, 16 rows are left for the dog, so the size is min(78, 32, 112) = 32. It
  // rests at column 24 and pixel row 44 - 32 = 12, which is cell row 6, right under the bubble's
  // rows.
  layout.dogPixels = pixels;
  layout.dogColumn = std::clamp((columns - pixels) / 2 + shiftColumns, 0, columns - pixels);
  const int bottomPixel = 2 * (rows - scene::kStatusRows - scene::kNameRows);
  const int restingRow = bottomPixel - pixels;
  // A hop may rise into the bubble's rows, never off the top; nothing sinks below the name.
  layout.dogPixelRow = std::clamp(restingRow + shiftPixelRows, 0, restingRow);
  return layout;
}

std::vector<std::string> bubbleLines(const BubbleText& bubble, int width) {
  std::vector<std::string> lines;
  std::string line;
  const auto flush = [&] {
    if (!line.empty()) lines.push_back(std::move(line));
    // A moved-from string has no specified content, so it is cleared before reuse.
    line.clear();
  };
  std::string_view rest = bubble.visible;
  while (!rest.empty()) {
    const std::size_t end = rest.find(' ');
    std::string word(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Runs of spaces give empty words; skipping them collapses each run to one break.
    if (word.empty()) continue;
    // A word longer than a line is cut where the line ends.
    while (characterWidth(word) > width) {
      // The unfinished line goes out first to keep the words in order. The width must be at least
      // 1, since the loop ends only because each head shortens the word; drawBubble passes 4 or
      // more.
      flush();
      const std::string head = text::firstCharacters(word, static_cast<std::size_t>(width));
      lines.push_back(head);
      word.erase(0, head.size());
    }
    if (line.empty()) {
      line = word;
    } else if (characterWidth(line) + 1 + characterWidth(word) <= width) {
      line += ' ' + word;
    } else {
      flush();
      line = word;
    }
  }
  flush();
  if (static_cast<int>(lines.size()) > scene::kBubbleTextLines) {
    lines.resize(scene::kBubbleTextLines);
    std::string& last = lines.back();
    // The ellipsis needs a column itself, so at width 10 the last line keeps at most 9 characters.
    last = text::firstCharacters(last, static_cast<std::size_t>(width - 1)) + "\u2026";
  }
  // The dots not shown yet keep their place, so the bubble does not change size as they cycle.
  if (!lines.empty()) lines.back() += std::string(text::characterCount(bubble.hidden), ' ');
  return lines;
}

std::string agentsStatus(const std::vector<AgentSession>& agents, int columns) {
  const std::vector<std::string> labels = agentLabels(agents);
  // As many as fit, most urgent first; the count of the rest takes a place of its own.
  for (std::size_t shown = labels.size();; --shown) {
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) {
      if (i > 0) text += kAgentSeparator;
      text += labels[i];
    }
    if (shown < labels.size()) {
      if (shown > 0) text += kAgentSeparator;
      text += '+';
      text += std::to_string(labels.size() - shown);
    }
    // Three labels of 10 characters take 36 columns with their separators; in 30 columns, two and
    // " · +1" take 28. The test for 0 must stay: shown is unsigned and would wrap on the next
    // decrement.
    if (characterWidth(text) <= columns || shown == 0) return text;
  }
}

std::string statusText(const FocusSnapshot& focus, std::int64_t waterCups,
                       const std::optional<std::string>& notice,
                       const std::vector<AgentSession>& agents, int columns) {
  std::string text;
  if (!agents.empty()) text = agentsStatus(agents, columns) + std::string(kAgentsGap);
  if (focus.phase != FocusPhase::idle) {
    // A negative remainder shows as 0:00; 754 seconds show as 12:34.
    const std::int64_t seconds = std::max<std::int64_t>(focus.remainingSeconds, 0);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    text += focus.phase == FocusPhase::focusing ? "focus " : "break ";
    text += clock;
    if (focus.isPaused) text += " (paused)";
    text += "  \u00B7  ";
  }
  text += "treats " + std::to_string(focus.treatsToday) + "  \u00B7  water " +
          std::to_string(waterCups);
  if (notice) return text + std::string(kStatusGap) + *notice;
  // As many keys as fit, in their order.
  std::string keys;
  for (std::string_view hint : kKeyHints) {
    std::string longer = keys.empty() ? std::string(kStatusGap) : keys + std::string(kKeyHintGap);
    longer += hint;
    // Stops at the first key that does not fit, even if a later one is shorter. After "treats 0  ·
    // water 0", 20 characters, a 40-column line has room for "p pet" and "f fetch" (38), but not
    // "t type" (46).
    if (characterWidth(text) + characterWidth(longer) > columns) break;
    keys = std::move(longer);
  }
  return text + keys;
}

std::string tooSmallText(int columns) {
  const std::string size =
      std::to_string(scene::kMinColumns) + std::string(kTimes) + std::to_string(scene::kMinRows);
  for (std::string_view form : kTooSmallForms) {
    std::string text = std::string(form) + size;
    if (characterWidth(text) <= columns) return text;
  }
  // Without this return, columns - 1 could be negative and turn into a huge size_t. With 4 columns
  // the result is "26×…".
  if (columns <= 0) return "";
  return text::firstCharacters(size, static_cast<std::size_t>(columns - 1)) +
         std::string(kEllipsis);
}

ScreenBuffer composeScene(const SceneLayout& layout, const SceneContent& content) {
  ScreenBuffer screen;
  composeScene(layout, content, screen);
  return screen;
}

void composeScene(const SceneLayout& layout, const SceneContent& content, ScreenBuffer& screen) {
  screen.clear(layout.columns, layout.rows);
  if (!layout.fits) {
    drawCentred(screen, std::max(0, layout.rows / 2), tooSmallText(layout.columns), false);
    return;
  }
  // The dog goes first so that a bubble overlapping it stays readable on top.
  if (content.dog) drawHalfBlocks(screen, layout.dogColumn, layout.dogPixelRow, *content.dog);
  if (content.bubble) {
    drawBubble(screen, layout, *content.bubble, content.bubbleAsks,
               content.accent.value_or(scene::kAskingAccent));
  }
  // This row starts at the pixel row where layoutScene ends the resting dog, so both must subtract
  // the same rows.
  const int nameRow = layout.rows - scene::kStatusRows - scene::kNameRows;
  if (content.name) drawCentred(screen, nameRow, *content.name, true);
  screen.writeText(0, layout.rows - 1,
                   text::firstCharacters(content.status, static_cast<std::size_t>(layout.columns)),
                   std::nullopt);
}

}  // namespace tailwick::app
