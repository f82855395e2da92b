#!/usr/bin/python3
# Clicks at a place on the screen with the X server's own input (XTEST) and
# prints the wall-clock time, in milliseconds, at which the release went to
# the X server: a clock that starts at the click itself, not when a tool
# that sent it returns.
# Usage: bench/x_click.py X Y
import sys
import time

from Xlib import X, display
from Xlib.ext import xtest

x, y = int(sys.argv[1]), int(sys.argv[2])
screen = display.Display()
xtest.fake_input(screen, X.MotionNotify, x=x, y=y)
xtest.fake_input(screen, X.ButtonPress, 1)
screen.sync()
time.sleep(0.05)
xtest.fake_input(screen, X.ButtonRelease, 1)
screen.flush()
print(time.time_ns() // 1000000, flush=True)
screen.sync()
