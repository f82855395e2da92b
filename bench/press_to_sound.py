#!/usr/bin/python3
# Presses a key of a program's window with the X server's own input (XTEST)
# and times each press from the moment the X server has the button event to
# the sound's onset at the sound server's monitor (bench/monitor_onsets).
# Before each press the monitor has been silent for GAP seconds: a short gap
# finds the program's audio stream running, a long one finds it at rest.
# Prints one line a press: the milliseconds, or "miss" when nothing was
# heard within a second.
# Usage: bench/press_to_sound.py MONITOR_ONSETS X Y PRESSES GAP [HOLD]
#   X, Y: the key's place on the screen (root coordinates)
import subprocess
import sys
import threading
import time

from Xlib import X, display
from Xlib.ext import xtest

monitor_path, x, y, presses, gap = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
hold = float(sys.argv[6]) if len(sys.argv) > 6 else 0.15

events = []  # (kind, ns)
changed = threading.Condition()


def listen(pipe):
    for line in pipe:
        kind, ns = line.split()
        with changed:
            events.append((kind, int(ns)))
            changed.notify_all()


monitor = subprocess.Popen([monitor_path, "40"], stdout=subprocess.PIPE, text=True)
threading.Thread(target=listen, args=(monitor.stdout,), daemon=True).start()


def wait_for(test, timeout):
    """The first event for which test(kind, ns) holds, or None after timeout seconds."""
    deadline = time.monotonic() + timeout
    with changed:
        seen = 0
        while True:
            for kind, ns in events[seen:]:
                if test(kind, ns):
                    return kind, ns
            seen = len(events)
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            changed.wait(left)


def silent_since():
    """The time the monitor went quiet, or None while it sounds."""
    with changed:
        for kind, ns in reversed(events):
            if kind == "onset":
                return None
            if kind in ("quiet", "ready"):
                return ns
    return None


if wait_for(lambda kind, ns: kind == "ready", 10) is None:
    sys.exit("the monitor gave no data within 10 s")
screen = display.Display()
xtest.fake_input(screen, X.MotionNotify, x=x, y=y)
screen.sync()
time.sleep(0.2)
for _ in range(presses):
    while True:
        since = silent_since()
        if since is not None and time.monotonic_ns() - since >= gap * 1e9:
            break
        time.sleep(0.005)
    xtest.fake_input(screen, X.ButtonPress, 1)
    screen.flush()
    pressed = time.monotonic_ns()
    # The round trip: the server has handled the press when it answers.
    screen.sync()
    heard = wait_for(lambda kind, ns: kind == "onset" and ns >= pressed, 1.0)
    time.sleep(hold)
    xtest.fake_input(screen, X.ButtonRelease, 1)
    screen.sync()
    print("miss" if heard is None else f"{(heard[1] - pressed) / 1e6:.2f}", flush=True)
monitor.terminate()
