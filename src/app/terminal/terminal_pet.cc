#include "terminal_pet.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "runtime/pointer_geometry.h"
#include "tailwick/look/palette.h"
#include "tailwick/render/chibi_dog_renderer.h"
#include "terminal/terminal_colors.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_scene.h"

namespace tailwick::app {
namespace {

using Seconds = std::chrono::duration<double>;

// Two clicks on the dog this close together are a double click.
constexpr Seconds kDoubleClickTime{0.4};
// A press that moves this many cells turns into a drag.
constexpr int kDragStartCells = 1;
// The pointer is reported relative to the dog on the renderer's logical canvas.
constexpr double kLogicalSize = ChibiDogRenderer::kLogicalSize;
// The host's units for drag speeds and spring offsets are the desktop dog's points, one per
// logical unit at the standard size.
constexpr double kPointsPerLogicalUnit = 1.0;
constexpr std::string_view kBell = "\a";
// How long a notice stays in the status line.
constexpr auto kNoticeTime = std::chrono::seconds(10);
// What a cleared terminal shows: next to it, everything is drawn.
const ScreenBuffer kClearedScreen;

// Values outside 0 to 1 are clamped before the conversion, which could not hold them; 0.5 gives
// 127.5 and rounds to 128.
std::uint8_t channel(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

}  // namespace

// The scene as last drawn, and the distance the user has dragged the dog, in cells across and
// pixel rows down. The spring's offset goes into the scene but not into the stored shift.
struct TerminalPet::Layout {
  SceneLayout scene;
  int shiftColumns = 0;
  int shiftPixelRows = 0;
};

// What must be remembered between mouse events. The press position decides when a drag starts,
// while the last position and time give the steps and speed of a drag under way.
struct TerminalPet::PointerState {
  bool pressedOnDog = false;
  bool dragging = false;
  int pressColumn = 0;
  int pressRow = 0;
  int lastColumn = 0;
  int lastRow = 0;
  Clock::time_point lastMotion{};
  double velocityX = 0;  // points per second
  double velocityY = 0;
  std::optional<Clock::time_point> lastClick;
  bool overDog = false;
};

TerminalPet::TerminalPet(EventManager& events, PetRuntime& runtime, TerminalSession& session,
                         ProcessSignals& signals)
    : events_(events),
      runtime_(runtime),
      session_(session),
      signals_(signals),
      layout_(std::make_unique<Layout>()),
      pointer_(std::make_unique<PointerState>()),
      input_(std::make_unique<TerminalInput>()),
      shown_(std::make_unique<ScreenBuffer>()),
      drawn_(std::make_unique<ScreenBuffer>()),
      colorDepth_(colorDepthFor(std::getenv("COLORTERM"))) {
  signals_.followJobControl();
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    quitReadEnd_.reset(ends[0]);
    quitWriteEnd_.reset(ends[1]);
    quitWatcher_ =
        std::make_unique<FDWatcher>(events_, quitReadEnd_.get(), [this] { quit_ = true; });
  }
  terminalWatcher_ =
      std::make_unique<FDWatcher>(events_, session_.inputFd(), [this] { readTerminal(); });
  signalWatcher_ = std::make_unique<FDWatcher>(events_, signals_.fd(), [this] { handleSignals(); });
}

// Defined here, where Layout and PointerState are complete types, as their unique_ptrs need for
// deletion.
TerminalPet::~TerminalPet() = default;

// Wakes the loop through the pipe instead of setting quit_, which the waiting loop would not
// notice until its deadline. A failed write on a full pipe loses nothing, as a byte is already
// waiting there.
void TerminalPet::requestQuit() {
  if (!quitWriteEnd_.valid()) return;
  const char byte = 'q';
  [[maybe_unused]] const ssize_t ignored = ::write(quitWriteEnd_.get(), &byte, 1);
}

DateTime TerminalPet::wallNow() const {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

void TerminalPet::run() {
  drawFrame(Clock::now());
  while (!quit_) {
    const Clock::time_point deadline = redrawAll_ ? Clock::now() : runtime_.drawAt(Clock::now());
    events_.handleNextEvents(deadline);
    if (quit_) break;
    const Clock::time_point now = Clock::now();
    if (redrawAll_ || now >= runtime_.drawAt(now)) drawFrame(now);
  }
}

void TerminalPet::handleSignals() {
  const ProcessSignals::Arrived arrived = signals_.drain();
  if (arrived.quit) {
    // Quitting wins over a stop or resize that arrived with it.
    quit_ = true;
    return;
  }
  if (arrived.resized) redrawAll_ = true;
  if (arrived.stopRequested) {
    stopUntilContinued();
  } else if (arrived.continued) {
    // Also after a stop the pet could not answer (SIGSTOP), while whatever ran meanwhile may
    // have changed the terminal's settings and screen.
    takeTerminalAgain();
  }
}

void TerminalPet::stopUntilContinued() {
  // The terminal is given back before the process stops, so that the shell finds it usable, and
  // taken again once the process continues. Ctrl-Z comes here too, through onKey().
  session_.leave();
  signals_.stopUntilContinued();
  takeTerminalAgain();
}

void TerminalPet::takeTerminalAgain() {
  if (!session_.enter().ok()) {
    // Without its terminal the pet can show nothing.
    quit_ = true;
    return;
  }
  // The screen may hold other output by now, so a difference from shown_ would leave parts of it
  // standing.
  redrawAll_ = true;
}

void TerminalPet::readTerminal() {
  char bytes[512];
  for (;;) {
    const ssize_t count = ::read(session_.inputFd(), bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count == 0) {
      // The terminal went away: nothing more can be shown.
      quit_ = true;
      return;
    }
    // Other errors, among them having no input waiting, end this round without quitting.
    if (count < 0) return;
    for (const InputEvent& event : input_->feed(std::string_view(bytes, count))) {
      if (const auto* key = std::get_if<KeyPress>(&event)) onKey(key->key);
      if (const auto* mouse = std::get_if<MouseEvent>(&event)) onMouse(*mouse);
    }
    // A short read has emptied the input; a full buffer may have more behind it.
    if (count < static_cast<ssize_t>(sizeof bytes)) return;
  }
}

void TerminalPet::onKey(char key) {
  switch (key) {
    case 'q':
    case 'Q':
    case '\x03':  // Ctrl-C
    case '\x04':  // Ctrl-D
      quit_ = true;
      break;
    case 'p':
      runtime_.pet();
      break;
    case 'f':
      runtime_.fetch();
      break;
    case 't':
      runtime_.typingBurst();
      break;
    case 's':
      runtime_.stretchBreak();
      break;
    case 'w':
      runtime_.logWaterCup(wallNow());
      break;
    case 'a':
      runtime_.acknowledge();
      break;
    case '\x0c':  // Ctrl-L
      redrawAll_ = true;
      break;
    case '\x1a':  // Ctrl-Z, a byte as the terminal sends no signals in raw mode
      stopUntilContinued();
      break;
    default:
      break;
  }
}

void TerminalPet::onMouse(const MouseEvent& event) {
  const SceneLayout& scene = layout_->scene;
  // Without a drawn dog there is nothing to hit, and the scale below divides by its size.
  if (!scene.fits) return;
  PetStateMachine& machine = runtime_.machine();
  const double unitsPerPixel = kLogicalSize / scene.dogPixels;
  // The cell's centre on the dog's logical canvas.
  const double x = (event.column - scene.dogColumn + 0.5) * unitsPerPixel;
  // A cell is two pixel rows high, so its centre is at 2 * row + 1. With the dog at pixel row 10,
  // a pointer in row 7 is 15 - 10 = 5 pixels below its top.
  const double y = (2 * event.row + 1 - scene.dogPixelRow) * unitsPerPixel;
  const bool onDog = x >= 0 && x < kLogicalSize && y >= 0 && y < kLogicalSize;
  const PetPose pose = machine.currentPose();
  CursorReport report = cursorReport(x, y, pose.headOffsetY);
  // The picture is mirrored when the dog faces left, so the horizontal offset is turned round with
  // it.
  if (!pose.facingRight) report.relativeX = -report.relativeX;
  const Clock::time_point now = Clock::now();
  PointerState& pointer = *pointer_;
  // Kept for drawFrame(), which shows a hover nameplate by it.
  pointer.overDog = onDog;

  switch (event.kind) {
    case MouseEvent::Kind::motion: {
      machine.recordCursor(report.relativeX, report.relativeY, report.isOverHead);
      // Motion is also reported with no button held, as button 3, and that must not drag.
      if (pointer.pressedOnDog && event.button == 0) {
        const int movedColumns = event.column - pointer.pressColumn;
        const int movedRows = event.row - pointer.pressRow;
        if (!pointer.dragging &&
            (std::abs(movedColumns) >= kDragStartCells || std::abs(movedRows) >= kDragStartCells)) {
          pointer.dragging = true;
          machine.promotePressToDrag();
        }
        if (pointer.dragging) {
          // Two events from one read can carry nearly the same time; the floor of 1 ms avoids
          // dividing by zero.
          const double seconds = std::max(Seconds(now - pointer.lastMotion).count(), 1e-3);
          const double pointsPerColumn = unitsPerPixel * kPointsPerLogicalUnit;
          pointer.velocityX = (event.column - pointer.lastColumn) * pointsPerColumn / seconds;
          // A row counts double, being two pixels high. At 2 units a pixel, one column in 0.05 s
          // is 40 points per second and one row is 80.
          pointer.velocityY = (event.row - pointer.lastRow) * 2 * pointsPerColumn / seconds;
          machine.setDragVelocity(pointer.velocityX, pointer.velocityY);
          layout_->shiftColumns += event.column - pointer.lastColumn;
          layout_->shiftPixelRows += 2 * (event.row - pointer.lastRow);
          runtime_.noteNews();
        }
      }
      // Updated after the drag step, which needs the previous position and time.
      pointer.lastColumn = event.column;
      pointer.lastRow = event.row;
      pointer.lastMotion = now;
      break;
    }
    case MouseEvent::Kind::press:
      if (event.button != 0) break;
      if (!onDog) {
        machine.recordGlobalClick();
        runtime_.noteNews();
        break;
      }
      // Whether this is a click or a drag stays open until the pointer moves a cell or the button
      // is released.
      pointer.pressedOnDog = true;
      pointer.dragging = false;
      pointer.pressColumn = pointer.lastColumn = event.column;
      pointer.pressRow = pointer.lastRow = event.row;
      pointer.lastMotion = now;
      pointer.velocityX = pointer.velocityY = 0;
      machine.beginPress();
      runtime_.noteNews();
      break;
    case MouseEvent::Kind::release:
      // A release counts only after a press that began on the dog, wherever the pointer is by
      // then.
      if (!pointer.pressedOnDog) break;
      pointer.pressedOnDog = false;
      if (pointer.dragging) {
        pointer.dragging = false;
        // A pointer that stopped before letting go drops the dog gently.
        const bool stillAtRelease = Seconds(now - pointer.lastMotion) > Seconds(0.1);
        machine.endDrag(stillAtRelease ? 0 : pointer.velocityX,
                        stillAtRelease ? 0 : pointer.velocityY);
      } else {
        // A double click clears lastClick, so a third click starts afresh: clicks at 0, 0.3 and
        // 0.5 s are a single, a double and a single.
        const bool isDouble = pointer.lastClick && now - *pointer.lastClick <= kDoubleClickTime;
        machine.completeClickBoop(isDouble);
        pointer.lastClick = isDouble ? std::nullopt : std::optional(now);
      }
      runtime_.noteNews();
      break;
    case MouseEvent::Kind::scrollUp:
    case MouseEvent::Kind::scrollDown:
      if (onDog) {
        machine.recordScroll(event.kind == MouseEvent::Kind::scrollUp ? -1.0 : 1.0);
        runtime_.noteNews();
      }
      break;
  }
}

void TerminalPet::drawFrame(Clock::time_point now) {
  const PetFrame frame = runtime_.frame(now, wallNow());
  const TerminalSession::Size size = session_.size();
  Layout& layout = *layout_;
  // The spring's offset is in points; on the terminal a point is a logical unit of the dog.
  SceneLayout probe = layoutScene(size.columns, size.rows, 0, 0);
  const double pixelsPerPoint = probe.fits ? probe.dogPixels / kLogicalSize : 0;
  layout.scene = layoutScene(
      size.columns, size.rows,
      layout.shiftColumns + static_cast<int>(std::lround(frame.springOffset.x * pixelsPerPoint)),
      layout.shiftPixelRows + static_cast<int>(std::lround(frame.springOffset.y * pixelsPerPoint)));
  // A drag that went past an edge stays at the edge.
  if (layout.scene.fits) {
    layout.shiftColumns =
        std::clamp(layout.shiftColumns, -layout.scene.columns, layout.scene.columns);
    layout.shiftPixelRows = std::clamp(layout.shiftPixelRows, -2 * layout.scene.rows, 0);
  }

  const DogProfile& profile = runtime_.profile();
  std::optional<std::string> name;
  if (profile.nameplateMode == NameplateMode::always ||
      (profile.nameplateMode == NameplateMode::hover && pointer_->overDog)) {
    name = profile.name;
  }
  for (std::string& notice : runtime_.takeNotices()) {
    // Shown in the status line for a while; also kept where a log can see it.
    if (!::isatty(STDERR_FILENO)) std::fprintf(stderr, "tailwick-pet: %s\n", notice.c_str());
    notice_ = std::move(notice);
    noticeUntil_ = now + kNoticeTime;
  }
  if (notice_ && now >= noticeUntil_) notice_.reset();
  std::string status = statusText(runtime_.focusSnapshot(), runtime_.waterCupsToday(), notice_,
                                  runtime_.agentSessions(), size.columns);

  // A picture equal to the one on the screen is neither drawn nor written again. A pane too small
  // for the scene shows only what it needs, whatever the dog does.
  ShownPicture picture{{}, layout.scene, {}};
  if (layout.scene.fits) {
    picture.frame = framePicture(runtime_.breed(), runtime_.paletteOverrides(), frame,
                                 layout.scene.dogPixels, name);
    picture.status = status;
  }
  if (!lastPicture_.changed(std::move(picture)) && !redrawAll_) {
    if (!frame.sounds.empty()) session_.write(kBell);
    if (frameListener_) frameListener_(now);
    return;
  }

  runtime_.notePictureDrawn();
  SceneContent content;
  SquareImage dog;
  if (layout.scene.fits) {
    static const ChibiDogRenderer renderer;
    const RenderedDog& rendered =
        renderer.renderRGBA(dogScratch_, runtime_.breed(), runtime_.paletteOverrides(), frame.pose,
                            layout.scene.dogPixels);
    const int side = static_cast<int>(ChibiDogRenderer::bufferSide(layout.scene.dogPixels));
    dog = scaledTo(SquareImage{side, rendered.rgba}, layout.scene.dogPixels);
    content.dog = &dog;
  }
  content.bubble = frame.bubble;
  content.bubbleAsks = frame.bubbleAsks;
  if (frame.bubbleAsks) {
    // An agent's question is marked out in the dog's collar colour, as on the desktop.
    const PlatformColor collar =
        makeResolvedPalette(runtime_.breed().resolvedPalette(runtime_.paletteOverrides())).collar;
    content.accent = RGB{channel(collar.red), channel(collar.green), channel(collar.blue)};
  }
  content.name = std::move(name);
  content.status = std::move(status);

  composeScene(layout.scene, content, *drawn_);
  bytes_.clear();
  appendScreenUpdate(bytes_, redrawAll_ ? kClearedScreen : *shown_, *drawn_, colorDepth_);
  if (!frame.sounds.empty()) bytes_ += kBell;
  session_.write(bytes_);
  std::swap(shown_, drawn_);
  redrawAll_ = false;
  if (frameListener_) frameListener_(now);
}

}  // namespace tailwick::app
