// The pet on the desktop: the dog in its own window, drawn by the vector renderer each frame the
// runtime asks for, with its bubble and nameplate; the pointer's place drives its eyes and
// petting, a click boops it, a press that moves drags the window, a right click opens its menu,
// the wheel makes it dig; on X11 every key press anywhere (only its moment and hand) and every
// click elsewhere reach it too. Cues are played as sounds.
//
// GTK's main loop drives everything: GTK's own events, and the runtime's socket and the signal
// pipe through one GLibEventSource, which also wakes the loop for the next frame. Where the dog
// was left is remembered across runs.
//
// On the thread that initialised GTK.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/desktop_geometry.h"
#include "desktop/glib_event_source.h"
#include "desktop/global_input.h"
#include "desktop/panel/panel_icon.h"
#include "desktop/pet_menu_model.h"
#include "desktop/pet_placement.h"
#include "desktop/pet_window.h"
#include "desktop/pointer_watch.h"
#include "desktop/sound_player.h"
#include "desktop/window_picture.h"
#include "runtime/frame_picture.h"
#include "runtime/pet_runtime.h"
#include "runtime/pointer_geometry.h"
#include "runtime/process_signals.h"
#include "tailwick/render/chibi_dog_renderer.h"

namespace tailwick::app {

struct DesktopOptions {
  std::filesystem::path positionPath;
  // The X display to watch for typing and clicks elsewhere; nothing on a Wayland display.
  std::optional<std::string> x11Display;
};

class DesktopPet {
 public:
  DesktopPet(EventManager& events, PetRuntime& runtime, ProcessSignals& signals,
             DesktopOptions options);
  ~DesktopPet();  // remembers where the dog is
  DesktopPet(const DesktopPet&) = delete;
  DesktopPet& operator=(const DesktopPet&) = delete;

  // Runs GTK's main loop until Quit, a quit signal or the window is closed.
  void run();

  // Called on the GTK thread after each frame, with the frame's time.
  void afterEachFrame(std::function<void(Clock::time_point)> listener) {
    frameListener_ = std::move(listener);
  }

  // Whether key presses in every window reach the dog, and why not when they do not.
  bool seesTyping() const { return static_cast<bool>(globalInput_); }
  const std::string& typingNote() const { return typingNote_; }

  // Whether the icon in the panel is shown, and why not; `listener` hears of each change.
  const PanelIconPresence& panelIcon() const { return panelIcon_->presence(); }
  void whenPanelIconChanges(PanelIcon::PresenceListener listener) {
    panelIcon_->whenPresenceChanges(std::move(listener));
  }

 private:
  // What the window shows: the frame's picture, where and how the window shows it.
  struct ShownPicture {
    FramePicture frame;
    PictureSetting setting;
    double opacity = 1;
    bool composited = false;
    bool clickThrough = false;
    std::int64_t dueReminders = 0;
    BadgeSide badgeSide = BadgeSide::right;
    bool operator==(const ShownPicture&) const = default;
  };
  struct Pointer {
    bool pressed = false;
    bool dragging = false;
    Point pressRoot;
    Point pressOrigin;
    // Recent pointer positions while dragging, for the drop velocity.
    std::deque<std::pair<Clock::time_point, Point>> trail;
    std::optional<Clock::time_point> lastClick;
    std::optional<std::pair<Point, Point>> lastReported;  // pointer and window at the last report
    bool overDog = false;
  };

  void drawFrame();
  // Tells the engine where the pointer is, relative to the dog, when it or the dog moved; the
  // pointer's place on the screen, when known.
  std::optional<Point> reportPointer();
  void onPress(const GdkEventButton& event);
  void onRelease(const GdkEventButton& event);
  void onMotion(const GdkEventMotion& event);
  static gboolean onCrossing(GtkWidget*, GdkEventCrossing*, gpointer);
  void onScroll(const GdkEventScroll& event);
  void onKeyAnywhere(std::optional<Hand> hand);
  void onClickAnywhere(Point root);
  void keepOnScreen();
  void savePosition();
  void openMenu(const GdkEventButton& event);
  void quit();
  Clock::time_point deadline() const;
  WindowLayout currentLayout() const;

  EventManager& events_;
  PetRuntime& runtime_;
  ProcessSignals& signals_;
  DesktopOptions options_;
  std::unique_ptr<PetWindow> window_;
  RenderScratch dogScratch_;  // the dog's pixels, drawn again in the same memory each frame
  std::unique_ptr<GlobalInput> globalInput_;
  std::string typingNote_;
  SoundPlayer sound_;
  PetMenuModel menu_;
  std::unique_ptr<FDWatcher> signalWatcher_;
  std::unique_ptr<GLibEventSource> source_;
  std::function<void(Clock::time_point)> frameListener_;
  Pointer pointer_;
  std::optional<PetPlacement> placement_;  // from the start, once the first place is known
  Clock::time_point lastFrame_{};
  PointerWatch pointerWatch_{false};
  Silhouette lastInput_;
  CairoSurface spare_;  // the picture shown before the current one, drawn on again
  LastPicture<ShownPicture> shown_;
  // The picture shown last went without its click shape (it was not due yet).
  bool inputBehind_ = false;
  std::optional<Point> savedFeet_;
  // The reminders the badge shows (none when it is hidden).
  std::int64_t badgeShown_ = 0;
  BadgeSide badgeSide_ = BadgeSide::right;
  bool redraw_ = true;
  bool running_ = false;

  // The icon in the panel, with the same menu; it goes before the menu does.
  std::unique_ptr<PanelIcon> panelIcon_;
};

}  // namespace tailwick::app
