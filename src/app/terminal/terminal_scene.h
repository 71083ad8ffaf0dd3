// Where everything sits in the pane, and the picture of one frame in cells: the speech bubble at
// the top, the dog below it, its name under it and a status line at the bottom.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "half_blocks.h"
#include "runtime/agent_board.h"
#include "screen_buffer.h"
#include "tailwick/pet/bubble_ellipsis.h"
#include "tailwick/wellness/focus_snapshot.h"

namespace tailwick::app {

namespace scene {
inline constexpr int kStatusRows = 1;
inline constexpr int kNameRows = 1;
// Two border rows, up to three lines of text and the row of the bubble's tail.
inline constexpr int kBubbleRows = 6;
inline constexpr int kBubbleTextLines = 3;
inline constexpr int kBubbleMaxTextWidth = 36;
// The dog is drawn between these sizes in pixels (one column, half a row each).
inline constexpr int kMinDogPixels = 24;
inline constexpr int kMaxDogPixels = 112;
// A column is kept free on each side of the dog.
inline constexpr int kDogMarginColumns = 2;
// The smallest pane the scene is drawn in; a smaller one shows only what it needs.
inline constexpr int kMinColumns = kMinDogPixels + kDogMarginColumns;
inline constexpr int kMinRows = kMinDogPixels / 2 + kStatusRows + kNameRows + kBubbleRows;
// The tips of the dog's ears on its 128-unit canvas, where the bubble's tail points.
inline constexpr double kHeadTopUnits = 10;
// A bubble that asks for the user is drawn in the accent colour, its text after this mark.
inline constexpr std::string_view kAskingMark = "! ";
// The accent when the scene is given none: the collar's usual red.
inline constexpr RGB kAskingAccent{217, 72, 59};
}  // namespace scene

struct SceneLayout {
  int columns = 0;
  int rows = 0;
  bool fits = false;    // false: the pane is too small, only a notice is shown
  int dogPixels = 0;    // side of the dog's picture
  int dogColumn = 0;    // its left column
  int dogPixelRow = 0;  // its top pixel row (two per cell row)
  bool operator==(const SceneLayout&) const = default;
};

// The layout for a pane, with the dog moved by `shiftColumns`/`shiftPixelRows` (a drag, a hop)
// but kept inside the pane.
SceneLayout layoutScene(int columns, int rows, int shiftColumns, int shiftPixelRows);

// The bubble's text cut into at most three lines of at most `width` characters, breaking
// between words where it can; `hidden` keeps its place at the end, drawn as blanks.
std::vector<std::string> bubbleLines(const BubbleText& bubble, int width);

struct SceneContent {
  const SquareImage* dog = nullptr;
  std::optional<BubbleText> bubble;
  bool bubbleAsks = false;    // an agent's question: drawn to catch the eye
  std::optional<RGB> accent;  // the colour of an asking bubble
  std::optional<std::string> name;
  std::string status;
};

// The status line: the live agent sessions when there are any (see agentsStatus), then the focus
// timer when one runs, today's treats and cups of water, then either a notice or the keys. Keys
// that do not fit in `columns` are left out, last first; what still goes past `columns` is cut
// when the line is drawn.
std::string statusText(const FocusSnapshot& focus, std::int64_t waterCups,
                       const std::optional<std::string>& notice,
                       const std::vector<AgentSession>& agents, int columns);

// The live agent sessions, most urgent first, as "Claude Code 1 ? · Claude Code 2 *" in at most
// `columns` characters: each tool by its display name, with its tag and, when two sessions would
// read alike, its project ("Claude Code (api) ?"), then a mark for its state; the sessions that
// do not fit are counted at the end ("+2"). Empty without sessions.
std::string agentsStatus(const std::vector<AgentSession>& agents, int columns);

// What a pane too small for the scene shows, in at most `columns` characters: "Tailwick needs
// 26×20" when it fits, else a shorter form that keeps the size ("needs 26×20", "26×20"), else
// that cut with an ellipsis.
std::string tooSmallText(int columns);

ScreenBuffer composeScene(const SceneLayout& layout, const SceneContent& content);

// The same picture drawn into `screen`, whose cells are reused.
void composeScene(const SceneLayout& layout, const SceneContent& content, ScreenBuffer& screen);

}  // namespace tailwick::app
