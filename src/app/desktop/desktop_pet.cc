#include "desktop_pet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "desktop/pet_menu.h"
#include "desktop/pet_menu_model.h"
#include "desktop/picture_shapes.h"
#include "desktop/pup_card_export.h"
#include "desktop/reminders_badge.h"
#include "desktop/silhouette.h"
#include "desktop/window_picture.h"
#include "desktop/window_position_file.h"
#include "tailwick/platform/paths.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick::app {
namespace {

using Seconds = std::chrono::duration<double>;

// Clicks are taken where the picture is at least this opaque; without a compositor, pixels at
// least half opaque are drawn (the dog's outline keeps its edge clean); with one, the window's
// outline takes in every pixel that is not wholly transparent, soft edges and all.
constexpr std::uint8_t kInputAlpha = 96;
constexpr std::uint8_t kShapeAlpha = 128;
constexpr std::uint8_t kCompositedShapeAlpha = 1;
// The drop velocity is measured over the pointer's last tenth of a second; a pointer that rested
// longer than that before letting go drops the dog gently.
constexpr Seconds kVelocityWindow{0.1};
// A peeking dog looks where the pointer went this soon after it moved.
constexpr std::chrono::milliseconds kPeekPointerCheck{100};
// The mouse buttons.
constexpr guint kPrimaryButton = 1;
constexpr guint kMenuButton = 3;

int gtkSetting(const char* name, int fallback) {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return fallback;
  gint value = fallback;
  g_object_get(settings, name, &value, nullptr);
  return value;
}

std::filesystem::path picturesFolder() {
  if (const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES); pictures) {
    return pictures;
  }
  return platform::homeDirectory() / "Pictures";
}

// What brings a peeking dog out to be seen: an agent that asks or failed, a nudge or a reminder
// due.
bool needsTheUser(const PetStateMachine& machine) {
  const PetState state = machine.currentState();
  return state == PetState::agentNeedsInput || state == PetState::agentError ||
         machine.nudgeShown().has_value();
}

}  // namespace

WindowLayout DesktopPet::currentLayout() const {
  const DogProfile& profile = runtime_.profile();
  return windowLayout(static_cast<int>(DogProfile::displaySize(profile.scale)),
                      profile.nameplateMode != NameplateMode::hidden);
}

DesktopPet::DesktopPet(EventManager& events, PetRuntime& runtime, ProcessSignals& signals,
                       DesktopOptions options)
    : events_(events),
      runtime_(runtime),
      signals_(signals),
      options_(std::move(options)),
      menu_(runtime, {[this] { savePupCard(); }, [this] { quit(); }}) {
  const WindowLayout layout = currentLayout();

  // Where the dog was left, else the bottom right corner of the main monitor's work area.
  std::vector<Rect> areas;
  GdkDisplay* display = gdk_display_get_default();
  for (int index = 0; index < gdk_display_get_n_monitors(display); ++index) {
    GdkRectangle area{};
    gdk_monitor_get_workarea(gdk_display_get_monitor(display, index), &area);
    areas.push_back({area.x, area.y, area.width, area.height});
  }
  Point origin;
  Result<std::optional<Point>> remembered = readWindowPosition(options_.positionPath);
  if (!remembered.ok()) {
    std::fprintf(stderr, "tailwick-pet: %s (starting in the corner)\n",
                 remembered.description().c_str());
  }
  if (remembered.ok() && *remembered) {
    origin = originForFeet(**remembered, layout);
  } else {
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    if (!primary && gdk_display_get_n_monitors(display) > 0) {
      primary = gdk_display_get_monitor(display, 0);
    }
    GdkRectangle area{0, 0, 1024, 768};
    if (primary) gdk_monitor_get_workarea(primary, &area);
    origin = firstOrigin(layout, {area.x, area.y, area.width, area.height});
  }
  origin = app::keepOnScreen(origin, layout, areas);
  placement_.emplace(origin, Clock::now());

  PetWindow::Handlers handlers;
  handlers.pressed = [this](const GdkEventButton& event) { onPress(event); };
  handlers.released = [this](const GdkEventButton& event) { onRelease(event); };
  handlers.moved = [this](const GdkEventMotion& event) { onMotion(event); };
  handlers.scrolled = [this](const GdkEventScroll& event) { onScroll(event); };
  handlers.screenChanged = [this] {
    keepOnScreen();
    redraw_ = true;
    shown_.forget();
  };
  handlers.closeRequested = [this] { quit(); };
  window_ = std::make_unique<PetWindow>(layout, origin, std::move(handlers));
  if (!runtime_.profile().showOnAllSpaces) gtk_window_unstick(window_->window());

  // The pointer entering or leaving the window may have been warped there.
  gtk_widget_add_events(GTK_WIDGET(window_->window()),
                        GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(window_->window(), "enter-notify-event", G_CALLBACK(onCrossing), this);
  g_signal_connect(window_->window(), "leave-notify-event", G_CALLBACK(onCrossing), this);

  if (options_.x11Display) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool throughXWayland = wayland && *wayland;
    GlobalInput::Handlers input;
    input.keyPressed = [this](std::optional<Hand> hand) { onKeyAnywhere(hand); };
    input.buttonPressed = [this](Point root) { onClickAnywhere(root); };
    // XWayland sees no motion over Wayland windows: there the pointer is asked every frame.
    if (!throughXWayland) input.pointerMoved = [this] { pointerWatch_.noteMotion(); };
    Result<std::unique_ptr<GlobalInput>> opened =
        GlobalInput::open(events_, *options_.x11Display, std::move(input));
    if (opened.ok()) {
      globalInput_ = std::move(*opened);
      if (throughXWayland) {
        typingNote_ = "through XWayland: keys typed into Wayland windows are not seen";
      } else {
        pointerWatch_ = PointerWatch(true);
      }
    } else {
      typingNote_ = opened.description();
    }
  } else {
    typingNote_ =
        "a Wayland session shows no program the keys typed into other windows; "
        "start the pet in an X11 session for typing reactions";
  }

  signalWatcher_ = std::make_unique<FDWatcher>(events_, signals_.fd(), [this] {
    if (signals_.drain().quit) quit();
  });
  source_ = std::make_unique<GLibEventSource>(
      events_, [this] { return deadline(); }, [this] { drawFrame(); });

  panelIcon_ = std::make_unique<PanelIcon>(runtime_, menu_);
}

DesktopPet::~DesktopPet() {
  source_.reset();
  savePosition();
}

void DesktopPet::run() {
  running_ = true;
  gtk_main();
  running_ = false;
}

void DesktopPet::quit() {
  if (running_) gtk_main_quit();
  running_ = false;
}

Clock::time_point DesktopPet::deadline() const {
  const Clock::time_point now = Clock::now();
  if (redraw_) return now;
  Clock::time_point next = runtime_.drawAt(now);
  if (const std::optional<Clock::time_point> move = placement_->nextMoveAt(now)) {
    next = std::min(next, *move);
  }
  // A peeking dog looks out for the pointer soon after it moved, not only at its own frames.
  if (placement_->peeking() && pointerWatch_.motionPending()) {
    next = std::min(next, lastFrame_ + kPeekPointerCheck);
  }
  return next;
}

std::optional<Point> DesktopPet::reportPointer() {
  const Point origin = window_->origin();
  const WindowLayout& layout = window_->layout();
  const std::optional<Point> asked = pointerWatch_.position(
      {origin.x, origin.y, layout.width, layout.height}, [this]() -> std::optional<Point> {
        // Motion from here on is told of.
        if (globalInput_) globalInput_->watchPointer();
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_->window()));
        GdkDevice* device = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
        if (!device) return std::nullopt;
        int x = 0, y = 0;
        gdk_device_get_position(device, nullptr, &x, &y);
        return Point{x, y};
      });
  if (!asked) return std::nullopt;
  const Point root = *asked;
  // Reports go only when the pointer or the dog moved: a pointer resting over the head is not a
  // stroke, and should not keep the dog awake.
  if (pointer_.lastReported && pointer_.lastReported->first == root &&
      pointer_.lastReported->second == origin) {
    return root;
  }
  pointer_.lastReported = {root, origin};

  PetStateMachine& machine = runtime_.machine();
  const PetPose pose = machine.currentPose();
  const SpringOffset spring = machine.springOffset();
  const Rect& dog = window_->layout().dog;
  const double unitsPerPoint = ChibiDogRenderer::kLogicalSize / dog.width;
  const double canvasX = (root.x - origin.x - dog.x - spring.x) * unitsPerPoint;
  const double canvasY = (root.y - origin.y - dog.y - spring.y) * unitsPerPoint;
  CursorReport report = cursorReport(canvasX, canvasY, pose.headOffsetY);
  if (!pose.facingRight) report.relativeX = -report.relativeX;
  pointer_.overDog = canvasX >= 0 && canvasX < ChibiDogRenderer::kLogicalSize && canvasY >= 0 &&
                     canvasY < ChibiDogRenderer::kLogicalSize;
  machine.recordCursor(report.relativeX, report.relativeY, report.isOverHead);
  return root;
}

void DesktopPet::drawFrame() {
  redraw_ = false;
  const Clock::time_point now = Clock::now();
  lastFrame_ = now;
  const DogProfile& profile = runtime_.profile();
  const WindowLayout layout = currentLayout();
  if (layout != window_->layout()) {
    // A new size keeps the dog's feet where they were.
    const Point feet = feetOf(placement_->home(), window_->layout());
    placement_->keepOnScreen(layout, window_->workAreas(), now, originForFeet(feet, layout));
    window_->resize(layout, placement_->home());
  }
  placement_->follow(profile.peekMode, profile.snapToEdges, layout, window_->workAreas(), now);
  window_->setOverlayLevel(profile.overlayLevel);
  const std::optional<Point> pointer = reportPointer();
  const PetFrame frame = runtime_.frame(now, wallClock());
  const Placement placed =
      placement_->frame({pointer, pointer_.pressed, needsTheUser(runtime_.machine())}, layout,
                        window_->workAreas(), now);
  window_->moveTo(placed.origin);
  if (frameListener_) frameListener_(now);
  panelIcon_->afterFrame(now);  // at most once a second
  for (SoundCue cue : frame.sounds) {
    if (std::optional<std::string> problem = sound_.play(cue, profile)) {
      std::fprintf(stderr, "tailwick-pet: %s\n", problem->c_str());
    }
  }
  for (const std::string& notice : runtime_.takeNotices()) {
    std::fprintf(stderr, "tailwick-pet: %s\n", notice.c_str());
  }

  const int scale = window_->scaleFactor();
  const int dogPixels = layout.dog.width * scale;
  std::optional<std::string> name;
  // A dog behind an edge shows its head alone.
  const bool nameShows =
      !placed.clip && (profile.nameplateMode == NameplateMode::always ||
                       (profile.nameplateMode == NameplateMode::hover && pointer_.overDog));
  if (nameShows) {
    name = profile.name;
  }
  PictureSetting setting{layout, scale, placed.origin,
                         window_->workAreaAt(feetOf(placement_->home(), layout)), placed.clip};
  // A picture equal to the one shown is neither drawn, nor shaped, nor sent again, unless its
  // click shape is still to come.
  badgeShown_ = profile.showOutsideRemindersButton ? runtime_.dueReminderCount() : 0;
  badgeSide_ = placement_->edge() == ScreenEdge::right ? BadgeSide::left : BadgeSide::right;
  const bool pictureChanged = shown_.changed(ShownPicture{
      framePicture(runtime_.breed(), runtime_.paletteOverrides(), frame, dogPixels, name), setting,
      profile.opacity, window_->composited(), profile.clickThrough, badgeShown_, badgeSide_});
  const bool inputDue = window_->inputShapeDue(now);
  if (!pictureChanged && !(inputBehind_ && inputDue)) return;
  runtime_.notePictureDrawn();

  static const ChibiDogRenderer renderer;
  const RenderedDog& dog = renderer.renderRGBA(dogScratch_, runtime_.breed(),
                                               runtime_.paletteOverrides(), frame.pose, dogPixels);
  PictureContent content;
  content.dog = &dog;
  content.dogPixels = static_cast<int>(ChibiDogRenderer::bufferSide(dogPixels));
  content.springX = frame.springOffset.x;
  content.springY = frame.springOffset.y;
  content.bubble = frame.bubble;
  content.bubbleAsks = frame.bubbleAsks;
  if (frame.bubbleAsks) {
    // An agent's question is marked out in the dog's collar colour.
    content.accent =
        makeResolvedPalette(runtime_.breed().resolvedPalette(runtime_.paletteOverrides())).collar;
  }
  content.name = std::move(name);
  content.dueReminders = badgeShown_;
  content.badgeSide = badgeSide_;
  CairoSurface picture = composePicture(setting, content, std::move(spare_));
  if (!picture) {
    shown_.forget();
    return;
  }

  // The input silhouette only when a new input shape would be taken.
  ShapeRequest request;
  request.boundingAlpha = window_->composited() ? kCompositedShapeAlpha : kShapeAlpha;
  request.flatten = !window_->composited();
  request.drawn = drawnArea(picture.get());
  if (inputDue && !profile.clickThrough) request.inputAlpha = kInputAlpha;
  PictureShapes shapes = shapePicture(picture.get(), scale, request);
  std::optional<Silhouette> input;
  if (inputDue) {
    input = shapes.input ? std::move(*shapes.input) : Silhouette{};
    lastInput_ = *input;
  }
  inputBehind_ = !inputDue;
  const Silhouette& bounding = shapes.bounding;
  spare_ = window_->show(std::move(picture), profile.opacity, bounding, input, now);
}

void DesktopPet::onPress(const GdkEventButton& event) {
  if (event.button == kMenuButton) {
    openMenu(event);
    return;
  }
  if (event.button != kPrimaryButton) return;
  if (badgeShown_ > 0 && onBadge(window_->layout(), badgeSide_, event.x, event.y)) {
    popUpMenu(menu_.dueReminderEntries(), reinterpret_cast<const GdkEvent*>(&event));
    return;
  }
  pointer_.pressed = true;
  pointer_.dragging = false;
  pointer_.pressRoot = {static_cast<int>(event.x_root), static_cast<int>(event.y_root)};
  pointer_.pressOrigin = window_->origin();
  pointer_.trail.clear();
  pointer_.trail.emplace_back(Clock::now(), pointer_.pressRoot);
  runtime_.machine().beginPress();
  runtime_.noteNews();
}

gboolean DesktopPet::onCrossing(GtkWidget*, GdkEventCrossing*, gpointer self) {
  static_cast<DesktopPet*>(self)->pointerWatch_.noteMotion();
  return FALSE;
}

void DesktopPet::onMotion(const GdkEventMotion& event) {
  pointerWatch_.noteMotion();
  if (!pointer_.pressed) return;
  const Point root{static_cast<int>(event.x_root), static_cast<int>(event.y_root)};
  const int dx = root.x - pointer_.pressRoot.x;
  const int dy = root.y - pointer_.pressRoot.y;
  PetStateMachine& machine = runtime_.machine();
  if (!pointer_.dragging) {
    const int threshold = gtkSetting("gtk-dnd-drag-threshold", 8);
    if (dx * dx + dy * dy < threshold * threshold) return;
    pointer_.dragging = true;
    machine.promotePressToDrag();
  }
  const Clock::time_point now = Clock::now();
  pointer_.trail.emplace_back(now, root);
  while (pointer_.trail.size() > 2 && now - pointer_.trail.front().first > kVelocityWindow) {
    pointer_.trail.pop_front();
  }
  const auto& [then, from] = pointer_.trail.front();
  const double seconds = Seconds(now - then).count();
  if (seconds > 0) {
    machine.setDragVelocity((root.x - from.x) / seconds, (root.y - from.y) / seconds);
  }
  const Point wanted{pointer_.pressOrigin.x + dx, pointer_.pressOrigin.y + dy};
  const Point kept = app::keepOnScreen(wanted, window_->layout(), window_->workAreas());
  placement_->carryTo(kept, now);
  window_->moveTo(kept);
  runtime_.noteNews();
}

void DesktopPet::onRelease(const GdkEventButton& event) {
  if (event.button != kPrimaryButton || !pointer_.pressed) return;
  pointer_.pressed = false;
  PetStateMachine& machine = runtime_.machine();
  const Clock::time_point now = Clock::now();
  if (pointer_.dragging) {
    pointer_.dragging = false;
    double vx = 0, vy = 0;
    if (pointer_.trail.size() >= 2 && now - pointer_.trail.back().first <= kVelocityWindow) {
      const auto& [then, from] = pointer_.trail.front();
      const auto& [last, to] = pointer_.trail.back();
      const double seconds = Seconds(last - then).count();
      if (seconds > 0) {
        vx = (to.x - from.x) / seconds;
        vy = (to.y - from.y) / seconds;
      }
    }
    machine.endDrag(vx, vy);
    placement_->drop(window_->layout(), window_->workAreas(), now);
    savePosition();
  } else {
    const auto doubleClick = std::chrono::milliseconds(gtkSetting("gtk-double-click-time", 400));
    const bool isDouble = pointer_.lastClick && now - *pointer_.lastClick <= doubleClick;
    machine.completeClickBoop(isDouble);
    pointer_.lastClick = isDouble ? std::nullopt : std::optional(now);
    // A click is the answer to a nudge or reminder, as the menu's entry and the terminal's key.
    if (machine.nudgeShown()) runtime_.acknowledge();
  }
  runtime_.noteNews();
}

void DesktopPet::onScroll(const GdkEventScroll& event) {
  double delta = 0;
  switch (event.direction) {
    case GDK_SCROLL_UP:
      delta = -1;
      break;
    case GDK_SCROLL_DOWN:
      delta = 1;
      break;
    case GDK_SCROLL_SMOOTH:
      delta = event.delta_y;
      break;
    default:
      return;
  }
  runtime_.machine().recordScroll(delta);
  runtime_.noteNews();
}

void DesktopPet::onKeyAnywhere(std::optional<Hand> hand) {
  runtime_.machine().recordKeystroke(
      std::nullopt, hand ? std::optional<std::int64_t>(handNumber(*hand)) : std::nullopt);
  runtime_.noteNews();
}

void DesktopPet::onClickAnywhere(Point root) {
  const Point origin = window_->origin();
  // A click on the dog is the window's own to handle.
  if (pointer_.pressed || lastInput_.covers({root.x - origin.x, root.y - origin.y})) return;
  runtime_.machine().recordGlobalClick();
  runtime_.noteNews();
}

void DesktopPet::keepOnScreen() {
  placement_->keepOnScreen(window_->layout(), window_->workAreas(), Clock::now());
  window_->moveTo(placement_->home());
}

void DesktopPet::savePosition() {
  const Point feet = feetOf(placement_->home(), window_->layout());
  if (savedFeet_ && *savedFeet_ == feet) return;
  if (Status written = writeWindowPosition(options_.positionPath, feet); !written.ok()) {
    std::fprintf(stderr, "tailwick-pet: %s\n", written.description().c_str());
    return;
  }
  savedFeet_ = feet;
}

void DesktopPet::openMenu(const GdkEventButton& event) {
  popUpMenu(menu_.entries(), reinterpret_cast<const GdkEvent*>(&event));
}

void DesktopPet::savePupCard() {
  const PupCardContent card{runtime_.breed(),
                            runtime_.paletteOverrides(),
                            runtime_.machine().currentPose(),
                            runtime_.profile().name,
                            runtime_.focusSnapshot().treatsToday,
                            runtime_.waterCupsToday()};
  Result<std::filesystem::path> saved = app::savePupCard(picturesFolder(), card, wallClock());
  tellUser(
      saved.ok() ? "Pup card saved to " + saved->string() : "No pup card: " + saved.description(),
      saved.ok() ? GTK_MESSAGE_INFO : GTK_MESSAGE_ERROR);
}

}  // namespace tailwick::app
