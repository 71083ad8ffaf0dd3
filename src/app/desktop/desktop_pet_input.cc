// The desktop pet's input: where the pointer is, relative to the dog; presses, drags, drops,
// clicks and the wheel on the dog's window; and typing and clicks anywhere else on the screen.
#include "desktop_pet.h"

#include <chrono>

#include "desktop/reminders_badge.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick::app {
namespace {

using Seconds = std::chrono::duration<double>;

// The drop velocity is measured over the pointer's last tenth of a second; a pointer that rested
// longer than that before letting go drops the dog gently.
constexpr Seconds kVelocityWindow{0.1};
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

}  // namespace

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

}  // namespace tailwick::app
