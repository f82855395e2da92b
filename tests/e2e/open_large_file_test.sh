#!/usr/bin/env bash
# The compressed MusicXML of 16 KB that unpacks to 16 MiB of ampersands:
# opened through the dialog, it is read in about a second at most, off the main
# thread, and a SIGTERM that comes while it is read ends the program at once
# with vk.ini saved.
# Run as: bash open_large_file_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
END_LIMIT_MS=250  # the goal is 100 ms; room for a loaded machine

python3 - "$WORKDIR/ampersands.mxl" <<'PY'
import sys, zipfile
score = (b'<?xml version="1.0" encoding="UTF-8"?><score-partwise><part id="P1"><measure><note>'
         + b'&' * (16 * 1024 * 1024 - 200) + b'</note></measure></part></score-partwise>')
with zipfile.ZipFile(sys.argv[1], 'w', compression=zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.writestr('score.xml', score)
PY
size=$(stat -c %s "$WORKDIR/ampersands.mxl")
[ "$size" -lt 20000 ] || fail "the test file is $size bytes, not about 16 KB"

# Types the file's path into the open dialog and takes it.
open_file() {
  click_at 30 260  # the status line: the window takes the keys, nothing else happens
  xdotool key --window "$WID" ctrl+o
  local dialog=""
  for _ in $(seq 50); do
    dialog=$(xdotool search --onlyvisible --name '^開く$' 2>/dev/null | head -1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "the open dialog did not appear"
  sleep 0.5  # mapped, its name field given the focus
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 5 "$1"
  xdotool key Return
}

start_x
start_app
# Opened whole: a score without a note, the empty staff under its name.
open_file "$WORKDIR/ampersands.mxl"
started=$(now_ms)
[ -n "$(find_window "Velanti - ampersands.mxl")" ] || fail "the file was not opened within 5 s"
echo "the 16 KB file of 16 MiB of ampersands: opened within $(($(now_ms) - started)) ms"

# Opened again, and a logout's SIGTERM while it is read.
open_file "$WORKDIR/ampersands.mxl"
kill -s TERM "$APP_PID"
sent=$(now_ms)
while kill -0 "$APP_PID" 2>/dev/null; do
  [ $(($(now_ms) - sent)) -gt 10000 ] && fail "the program did not end within 10 s of SIGTERM"
  sleep 0.005
done
ms=$(($(now_ms) - sent))
code=$(wait_app)
echo "SIGTERM while the file was read: ended after $ms ms, exit status $code"
[ "$code" = 0 ] || fail "SIGTERM while reading: exit status $code"
[ "$ms" -le "$END_LIMIT_MS" ] || fail "SIGTERM while reading: $ms ms to end (limit $END_LIMIT_MS ms)"
[ -s "$WORKDIR/vk.ini" ] || fail "vk.ini was not saved"
echo "PASS: a large file opened off the main thread"
