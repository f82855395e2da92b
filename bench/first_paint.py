#!/usr/bin/python3
# Prints the wall-clock time, in milliseconds, at which the X server first
# sees drawing in a new top-level window named TITLE: the first paint, from
# the server's own damage events rather than from screenshots. Prints
# "ready" once it watches, then waits up to 20 s for the window.
# Usage: bench/first_paint.py TITLE
import sys
import time

from Xlib import X, display
from Xlib.ext import damage

title = sys.argv[1]
screen = display.Display()
# A window the program makes and destroys at once (Qt's own) may be gone
# before its damage is asked for: the server's error for it is no paint.
screen.set_error_handler(lambda *_: None)
if not screen.has_extension("DAMAGE"):
    sys.exit("the X server has no DAMAGE extension")
screen.damage_query_version()
root = screen.screen().root
root.change_attributes(event_mask=X.SubstructureNotifyMask)
screen.sync()
print("ready", flush=True)

deadline = time.time() + 20
watched = {}  # window id: (window, its damage)
first_drawn = {}  # window id: the time of its first drawing
while time.time() < deadline:
    if not screen.pending_events():
        time.sleep(0.0005)
        continue
    event = screen.next_event()
    if event.type == X.CreateNotify:
        window = screen.create_resource_object("window", event.window.id)
        watched[event.window.id] = (window, window.damage_create(damage.DamageReportNonEmpty))
        screen.flush()
    elif event.type == screen.extension_event.DamageNotify and event.drawable.id in watched:
        window, handle = watched[event.drawable.id]
        first_drawn.setdefault(event.drawable.id, time.time())
        # Its name may come after its first drawing: the next drawing is
        # reported too, until the name is there.
        screen.damage_subtract(handle)
        screen.flush()
        try:
            name = window.get_wm_name()
        except Exception:
            name = None
        if name == title:
            print(f"{first_drawn[event.drawable.id] * 1000:.0f}", flush=True)
            sys.exit(0)
sys.exit(f"no paint of a window named {title} within 20 s")
