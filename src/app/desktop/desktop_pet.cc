#include "desktop_pet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "desktop/pet_menu.h"
#include "desktop/pet_menu_model.h"
#include "desktop/picture_shapes.h"
#include "desktop/reminders_badge.h"
#include "desktop/silhouette.h"
#include "desktop/start_place.h"
#include "desktop/window_picture.h"
#include "desktop/window_position_file.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick::app {
namespace {

// Clicks are taken where the picture is at least this opaque; without a compositor, pixels at
// least half opaque are drawn (the dog's outline keeps its edge clean); with one, the window's
// outline takes in every pixel that is not wholly transparent, soft edges and all.
constexpr std::uint8_t kInputAlpha = 96;
constexpr std::uint8_t kShapeAlpha = 128;
constexpr std::uint8_t kCompositedShapeAlpha = 1;
// A peeking dog looks where the pointer went this soon after it moved.
constexpr std::chrono::milliseconds kPeekPointerCheck{100};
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
      menu_(runtime, [this] { quit(); }) {
  const WindowLayout layout = currentLayout();

  const StartPlace place = startPlace(layout, options_.positionPath);
  if (place.problem) {
    std::fprintf(stderr, "tailwick-pet: %s (starting in the corner)\n", place.problem->c_str());
  }
  const Point origin = place.origin;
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

void DesktopPet::drawFrame() {
  redraw_ = false;
  const Clock::time_point now = Clock::now();
  lastFrame_ = now;
  const DogProfile& profile = runtime_.profile();
  const WindowLayout layout = currentLayout();
  const std::vector<Rect> areas = window_->workAreas();
  if (layout != window_->layout()) {
    // A new size keeps the dog's feet where they were.
    const Point feet = feetOf(placement_->home(), window_->layout());
    placement_->keepOnScreen(layout, areas, now, originForFeet(feet, layout));
    window_->resize(layout, placement_->home());
  }
  placement_->follow(profile.peekMode, profile.snapToEdges, layout, areas, now);
  window_->setOverlayLevel(profile.overlayLevel);
  const std::optional<Point> pointer = reportPointer();
  const PetFrame frame = runtime_.frame(now, wallClock());
  const Placement placed = placement_->frame(
      {pointer, pointer_.pressed, needsTheUser(runtime_.machine())}, layout, areas, now);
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

}  // namespace tailwick::app
