#include "global_input.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <string_view>

namespace tailwick::app {
namespace {

// Buttons 1 to 3 are clicks; 4 to 7 are the wheel's steps.
constexpr int kLastClickButton = 3;
constexpr int kRequiredMajor = 2;
constexpr int kRequiredMinor = 2;

}  // namespace

Result<std::unique_ptr<GlobalInput>> GlobalInput::open(EventManager& events,
                                                       const std::string& displayName,
                                                       Handlers handlers) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return Error{"cannot open the display " + displayName};
  int opcode = 0, firstEvent = 0, firstError = 0;
  int major = kRequiredMajor, minor = kRequiredMinor;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError) ||
      XIQueryVersion(display, &major, &minor) != Success) {
    XCloseDisplay(display);
    return Error{"the display " + displayName + " has no XInput 2.2"};
  }
  std::unique_ptr<GlobalInput> input(new GlobalInput(display, opcode, std::move(handlers)));
  input->learnKeyboard();

  input->watchingPointer_ = static_cast<bool>(input->handlers_.pointerMoved);
  input->selectEvents();

  input->watcher_ = std::make_unique<FDWatcher>(events, ConnectionNumber(display),
                                                [raw = input.get()] { raw->readEvents(); });
  return input;
}

GlobalInput::GlobalInput(Display* display, int opcode, Handlers handlers)
    : display_(display), opcode_(opcode), handlers_(std::move(handlers)) {}

GlobalInput::~GlobalInput() {
  watcher_.reset();
  XCloseDisplay(display_);
}

void GlobalInput::selectEvents() {
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawButtonPress);
  if (watchingPointer_) XISetMask(bits, XI_RawMotion);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
  XFlush(display_);
}

void GlobalInput::watchPointer() {
  if (watchingPointer_ || !handlers_.pointerMoved) return;
  watchingPointer_ = true;
  selectEvents();
}

void GlobalInput::learnKeyboard() {
  XkbDescPtr keyboard = XkbGetMap(display_, 0, XkbUseCoreKbd);
  const bool named = keyboard && XkbGetNames(display_, XkbKeyNamesMask, keyboard) == Success &&
                     keyboard->names && keyboard->names->keys;
  for (int code = 0; code < static_cast<int>(hands_.size()); ++code) {
    std::string_view name;
    char buffer[XkbKeyNameLength + 1] = {};
    if (named && code >= keyboard->min_key_code && code <= keyboard->max_key_code) {
      std::copy_n(keyboard->names->keys[code].name, XkbKeyNameLength, buffer);
      name = buffer;
    }
    if (name.empty()) name = evdevKeyName(code);
    hands_[code] = handOfKeyName(name);
  }
  if (keyboard) XkbFreeKeyboard(keyboard, 0, True);
}

void GlobalInput::readEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    XGenericEventCookie* cookie = &event.xcookie;
    if (cookie->type != GenericEvent || cookie->extension != opcode_ ||
        !XGetEventData(display_, cookie)) {
      continue;
    }
    const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
    if (cookie->evtype == XI_RawMotion) {
      XFreeEventData(display_, cookie);
      // Motion still on its way after this is passed over.
      if (!watchingPointer_) continue;
      watchingPointer_ = false;
      selectEvents();
      handlers_.pointerMoved();
      continue;
    }
    if (cookie->evtype == XI_RawKeyPress && !(raw->flags & XIKeyRepeat)) {
      const int code = raw->detail;
      const std::optional<Hand> hand =
          code >= 0 && code < static_cast<int>(hands_.size()) ? hands_[code] : std::nullopt;
      XFreeEventData(display_, cookie);
      if (handlers_.keyPressed) handlers_.keyPressed(hand);
      continue;
    }
    if (cookie->evtype == XI_RawButtonPress && raw->detail >= 1 &&
        raw->detail <= kLastClickButton) {
      const int device = raw->deviceid;
      XFreeEventData(display_, cookie);
      Window root = 0, child = 0;
      double rootX = 0, rootY = 0, windowX = 0, windowY = 0;
      XIButtonState buttons{};
      XIModifierState modifiers{};
      XIGroupState group{};
      const bool found =
          XIQueryPointer(display_, device, DefaultRootWindow(display_), &root, &child, &rootX,
                         &rootY, &windowX, &windowY, &buttons, &modifiers, &group);
      if (buttons.mask) XFree(buttons.mask);
      if (found && handlers_.buttonPressed) {
        handlers_.buttonPressed({static_cast<int>(rootX), static_cast<int>(rootY)});
      }
      continue;
    }
    XFreeEventData(display_, cookie);
  }
}

}  // namespace tailwick::app
