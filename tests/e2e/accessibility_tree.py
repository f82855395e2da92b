#!/usr/bin/env python3
"""Prints the main window's accessible parts as the AT-SPI bus gives them to a
screen reader, one a line: role, name, description, value. Waits (up to the
seconds given, 10 by default) for the program to appear on the bus."""
import sys
import time

import pyatspi


def velanti_window():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or "velanti" not in app.name.lower():
            continue
        for window in app:
            if window is not None and window.name == "Velanti":
                return window
    return None


def value_of(part):
    try:
        return str(int(part.queryValue().currentValue))
    except NotImplementedError:
        return ""


def parts_of(window):
    # The view's parts are the window's children, beside its toolbar.
    for child in window:
        if child is not None and child.getRoleName() != "tool bar":
            yield child


def main():
    deadline = time.time() + (float(sys.argv[1]) if len(sys.argv) > 1 else 10)
    window = velanti_window()
    while window is None and time.time() < deadline:
        time.sleep(0.2)
        window = velanti_window()
    if window is None:
        print("no Velanti window on the accessibility bus", file=sys.stderr)
        return 1
    for part in parts_of(window):
        states = part.getState()
        held = " pressed" if states.contains(pyatspi.STATE_PRESSED) else ""
        print(f"{part.getRoleName()}|{part.name}|{part.description}|{value_of(part)}{held}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
