#!/usr/bin/env python3
"""What the desktop tests ask the X server, through libX11 and libXext themselves.

  x11_query.py wm                      exit 0 when a window manager announces itself
  x11_query.py compositor              exit 0 when a compositor owns the screen's selection
  x11_query.py property WINDOW NAME    the property's values, one per line: atoms by name,
                                       numbers in decimal; exit 1 when it is not set
  x11_query.py shaped WINDOW           "shaped" or "unshaped" (the window's bounding shape)

WINDOW is a window id in decimal or hexadecimal. The display is $DISPLAY.
"""
import ctypes
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetAtomName.restype = ctypes.c_void_p
x11.XGetAtomName.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p)]

XA_ATOM = 4
XA_WINDOW = 33


def atom(display, name):
    return x11.XInternAtom(display, name.encode(), 0)


def atom_name(display, value):
    pointer = x11.XGetAtomName(display, value)
    if not pointer:
        return str(value)
    name = ctypes.string_at(pointer).decode()
    x11.XFree(pointer)
    return name


def property_values(display, window, name):
    """The property's items as strings, or None when the window has no such property."""
    actual_type = ctypes.c_ulong()
    actual_format = ctypes.c_int()
    count = ctypes.c_ulong()
    after = ctypes.c_ulong()
    data = ctypes.c_void_p()
    x11.XGetWindowProperty(display, window, atom(display, name), 0, 1024, 0, 0,
                           ctypes.byref(actual_type), ctypes.byref(actual_format),
                           ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
    if actual_type.value == 0:
        return None
    # Items of format 32 come as C longs; 8 and 16 as their own sizes.
    item = {8: ctypes.c_ubyte, 16: ctypes.c_ushort, 32: ctypes.c_ulong}[actual_format.value]
    items = list((item * count.value).from_address(data.value)) if count.value else []
    if actual_format.value == 32:
        # Xlib sign-extends 32-bit items into its longs.
        items = [value & 0xFFFFFFFF for value in items]
    x11.XFree(data)
    if actual_type.value == XA_ATOM:
        return [atom_name(display, value) for value in items]
    return [str(value) for value in items]


def main(arguments):
    display = x11.XOpenDisplay(None)
    if not display:
        print("cannot open the display", file=sys.stderr)
        return 2
    root = x11.XDefaultRootWindow(display)
    command = arguments[0]
    if command == "wm":
        checked = property_values(display, root, "_NET_SUPPORTING_WM_CHECK")
        return 0 if checked and checked[0] != "0" else 1
    if command == "compositor":
        return 0 if x11.XGetSelectionOwner(display, atom(display, "_NET_WM_CM_S0")) else 1
    window = int(arguments[1], 0)
    if command == "property":
        values = property_values(display, window, arguments[2])
        if values is None:
            return 1
        print("\n".join(values))
        return 0
    if command == "shaped":
        xext = ctypes.cdll.LoadLibrary("libXext.so.6")
        ints = [ctypes.c_int() for _ in range(4)]
        flags = [ctypes.c_int(), ctypes.c_int()]
        sizes = [ctypes.c_uint() for _ in range(4)]
        xext.XShapeQueryExtents(
            ctypes.c_void_p(display), ctypes.c_ulong(window), ctypes.byref(flags[0]),
            ctypes.byref(ints[0]), ctypes.byref(ints[1]), ctypes.byref(sizes[0]),
            ctypes.byref(sizes[1]), ctypes.byref(flags[1]), ctypes.byref(ints[2]),
            ctypes.byref(ints[3]), ctypes.byref(sizes[2]), ctypes.byref(sizes[3]))
        print("shaped" if flags[0].value else "unshaped")
        return 0
    print(f"unknown query {command}", file=sys.stderr)
    return 2


sys.exit(main(sys.argv[1:]))
