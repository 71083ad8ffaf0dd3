/* A window for the desktop pet's end-to-end tests: a solid colour to see the desktop by in
 * screenshots, and a witness of the clicks that reach it.
 *   x11_backdrop RRGGBB desktop          the whole screen, as the desktop (below every window)
 *   x11_backdrop RRGGBB WxH+X+Y          an ordinary window there
 *   x11_backdrop RRGGBB fullscreen       an ordinary window that asks to fill the screen
 * Prints "mapped" once it shows, then "press BUTTON X Y" (root coordinates) for every button
 * press it gets, and runs until it is killed. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: x11_backdrop RRGGBB desktop|fullscreen|WxH+X+Y\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "x11_backdrop: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const int desktop = strcmp(argv[2], "desktop") == 0;
  const int fullscreen = strcmp(argv[2], "fullscreen") == 0;
  unsigned width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  int x = 0, y = 0;
  if (!desktop && !fullscreen && sscanf(argv[2], "%ux%u+%d+%d", &width, &height, &x, &y) != 4) {
    fprintf(stderr, "x11_backdrop: bad geometry %s\n", argv[2]);
    return 2;
  }
  const unsigned long colour = strtoul(argv[1], NULL, 16);
  XSetWindowAttributes attributes;
  attributes.background_pixel = colour;
  attributes.event_mask = ButtonPressMask | ExposureMask | StructureNotifyMask;
  Window window =
      XCreateWindow(display, RootWindow(display, screen), x, y, width, height, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  if (desktop) {
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom desktopType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                    (unsigned char*)&desktopType, 1);
  }
  if (fullscreen) {
    /* Asked for before the window maps, as the window manager reads it then. */
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace, (unsigned char*)&full, 1);
  }
  XSizeHints hints;
  hints.flags = USPosition | USSize;
  hints.x = x;
  hints.y = y;
  hints.width = (int)width;
  hints.height = (int)height;
  XSetWMNormalHints(display, window, &hints);
  XStoreName(display, window, desktop ? "backdrop" : "witness");
  XMapWindow(display, window);
  setvbuf(stdout, NULL, _IOLBF, 0);
  int shown = 0;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && !shown) {
      shown = 1;
      printf("mapped\n");
    } else if (event.type == ButtonPress) {
      printf("press %u %d %d\n", event.xbutton.button, event.xbutton.x_root, event.xbutton.y_root);
    }
  }
}
