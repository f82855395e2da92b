#!/bin/bash
# Runs the Orca screen reader against the built program on a private X
# server, D-Bus session and accessibility bus, drives the program from the
# keyboard and prints what Orca said (from its debug log, which records every
# utterance whether or not a speech synthesiser is installed).
#
# Usage: tools/orca_session.sh [PATH_TO_VELANTI] [LANGUAGE]
#   (default build/velanti, en). Needs: orca, xvfb, xdotool, at-spi2-core,
#   dbus (apt install orca xvfb xdotool). Kept as a manual check, not a test:
#   Orca takes seconds to start and its speech follows its own queue.
# VELANTI_ORCA_KEEP=1 keeps the work folder (Orca's whole log is there).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${VELANTI_ORCA_SESSION:-}" ]; then
  command -v orca >/dev/null && command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
    { echo "orca, Xvfb and xdotool are needed" >&2; exit 2; }
  # Orca's preferences, the program's settings and the accessibility bus's
  # socket (in the runtime folder) stay in a folder of this run's own; the
  # session bus starts the accessibility bus with this environment.
  VELANTI_ORCA_WORK=$(mktemp -d /tmp/velanti-orca-XXXXXX)
  export VELANTI_ORCA_WORK HOME="$VELANTI_ORCA_WORK/home" XDG_RUNTIME_DIR="$VELANTI_ORCA_WORK/run"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # Speech Dispatcher (started by Orca) with one output module, which writes
  # each text it is given to a file instead of saying it (its sound to ALSA's
  # null device: a speech module must open one).
  mkdir -p "$HOME/.config/speech-dispatcher/modules"
  cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<END
AddModule "written" "sd_generic" "written.conf"
DefaultModule written
AudioOutputMethod "alsa"
AudioALSADevice "null"
END
  cat >"$HOME/.config/speech-dispatcher/modules/written.conf" <<END
GenericExecuteSynth "{ date +%H:%M:%S.%N | tr -d [:cntrl:]; printf ' %s' \\'\$DATA\\'; echo; } >>$VELANTI_ORCA_WORK/spoken.txt"
AddVoice "en" "MALE1" "en"
AddVoice "ja" "MALE1" "ja"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "ja" "ja" "utf-8"
END
  VELANTI_ORCA_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
program=$(readlink -f "${1:-$here/build/velanti}")
export LANGUAGE=${2:-en} LANG=C.UTF-8
work=$VELANTI_ORCA_WORK
log="$work/orca.log"
pids=()
: >"$work/steps"
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${VELANTI_ORCA_KEEP:-}" ] && echo "kept: $work" >&2 || rm -rf "$work"
}
trap finish EXIT

Xvfb -noreset -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null

# The steps are timed, and what was said is put under them at the end.
step() { echo "$(date +%H:%M:%S.%N) == $*" >>"$work/steps"; }
key() { xdotool windowfocus --sync "$window" key "$@"; }
pause() { sleep "${1:-1.5}"; }

# Braille off: no display.
GSETTINGS_BACKEND=memory orca --disable braille --debug-file="$log" >"$work/orca.out" 2>&1 &
orca_pid=$!
pids+=($orca_pid)
pause 6

(cd "$work" && exec "$program" >"$work/program.log" 2>&1) &
pids+=($!)
for _ in $(seq 100); do
  window=$(xdotool search --name '^Velanti$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "${window:-}" ] || { echo "no window" >&2; exit 1; }

step "the window gets the focus"
xdotool windowfocus --sync "$window"
pause 3
# The keypad without Num Lock is Orca's review keys: 7 line up, 8 this line,
# 9 line down.
step "flat review: keypad 7 (line up) to the top, then 9 (next line) line by line"
for k in KP_Home KP_Home KP_Home KP_Up KP_Prior KP_Prior KP_Prior KP_Prior KP_Prior KP_Prior KP_Prior KP_Prior; do
  key "$k"
  pause 1.2
done
step "Page Up (instrument), Ctrl+Up (volume), the key a (C4)"
for k in Page_Up ctrl+Up a; do key "$k"; pause; done
step "F8 Space: the game; each note told as it reaches the judge line"
key F8 space
pause 16
step "Escape: the game's result dialog; Tab four times; Enter"
key Escape
pause 2
for _ in 1 2 3 4 5; do xdotool key Tab; pause 1; done
xdotool key Return
pause 2
step "F7 Space: a hearing question; Enter (Check) once it is asked"
key F7 space
pause 9
key Return
pause 3
step "Shift+F10: the menu, Down twice, Escape"
key shift+F10
pause
xdotool key Down
pause
xdotool key Down
pause
xdotool key Escape
pause

kill -TERM "$orca_pid"
for _ in $(seq 50); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.1; done
# What Speech Dispatcher was given to say (Orca's log holds less: not what
# flat review says), each under the step it came in.
sleep 1
touch "$work/spoken.txt"
sed 's/^\([0-9:.]*\) /\1    /' "$work/spoken.txt" | cat "$work/steps" - | sort | sed 's/^[0-9:.]* //'
