#!/usr/bin/env bash
# Peak memory (VmHWM) of the program in each clef, with the open dialog shown
# and cancelled, and after a file is opened through that dialog, beside VMPK
# when it is installed, under Xvfb and
# with a PulseAudio server of the bench's own. Rounds interleave the programs
# and the cases. Each start is read 3 s after its window shows (the soundfont
# loaded, the first paint done); the opened file 1 s after its name is in the
# title; the cancelled dialog 1 s after it is gone, which tells Qt's dialog
# apart from the reading of the file. With each peak, what is resident at that moment: anonymous memory
# (the heap, the stacks), mapped files (the libraries, fonts) and shared
# memory (the window's image at the X server).
# Usage: bench/memory_bench.sh path/to/velanti [rounds]
# OTHER_BUILDS="before=path/to/velanti ..." measures other builds in the
# same rounds.
source "$(dirname "$0")/../tests/e2e/lib.sh" "$1"
source "$(dirname "$0")/../tests/e2e/sound_lib.sh"

ROUNDS=${2:-5}
READ_AFTER_MS=3000
READ_AFTER_OPEN_MS=1000
CASES="treble bass grand dialog opened"
SCORE="$(dirname "$0")/../tests/fuzz/corpus/musicxml_file/treble.musicxml"

# Waits for a window named by the pattern $1 and prints its id.
window_named() {
  local t0 id
  t0=$(now_ms)
  until id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$id" ]; do
    [ $(($(now_ms) - t0)) -gt 20000 ] && fail "no window $1 within 20 s"
    sleep 0.02
  done
  echo "$id"
}

wait_until_ms() { while [ $(($(now_ms) - $1)) -lt "$2" ]; do sleep 0.02; done; }

# "peak anon file shmem" in KiB.
reading() {
  awk '/^VmHWM/ {p = $2} /^RssAnon/ {a = $2} /^RssFile/ {f = $2} /^RssShmem/ {s = $2} END {print p, a, f, s}' \
    "/proc/$1/status"
}

# Shows the program's open dialog, as a user does with Ctrl+O, and prints its id.
show_open_dialog() {
  local window=$1 dialog
  xdotool mousemove --window "$window" 30 260
  xdotool click 1
  xdotool windowfocus --sync "$window"
  xdotool key ctrl+o
  dialog=$(window_named '^開く$')
  sleep 0.5  # mapped, its name field given the focus
  xdotool windowfocus --sync "$dialog"
  echo "$dialog"
}

# Opens the score through the open dialog.
open_score() {
  show_open_dialog "$1" >/dev/null
  xdotool type --delay 5 "$WORKDIR/score.musicxml"
  xdotool key Return
  window_named '^Velanti - score.musicxml$' >/dev/null
}

# Shows the open dialog and cancels it; returns once it is gone.
cancel_dialog() {
  local dialog t0
  dialog=$(show_open_dialog "$1")
  xdotool key Escape
  t0=$(now_ms)
  while xdotool search --onlyvisible --name '^開く$' 2>/dev/null | grep -qx "$dialog"; do
    [ $(($(now_ms) - t0)) -gt 20000 ] && fail "the open dialog did not close within 20 s"
    sleep 0.02
  done
}

# Starts program $1 in case $2 (a clef, "opened" or "vmpk") and prints its reading.
measure() {
  local program=$1 case=$2 t0 pid window title='^Velanti$' clef=0
  case $case in bass) clef=1 ;; grand) clef=2 ;; vmpk) title='VMPK|Virtual MIDI Piano' ;; esac
  rm -rf "$WORKDIR/home" && mkdir -p "$WORKDIR/home/.config"
  printf 'CLEF=%s\r\n' "$clef" >"$WORKDIR/home/vk.ini"
  t0=$(now_ms)
  (cd "$WORKDIR/home" && HOME="$WORKDIR/home" XDG_CONFIG_HOME="$WORKDIR/home/.config" exec "$program" \
    >/dev/null 2>"$WORKDIR/run.err") &
  pid=$!
  window=$(window_named "$title")
  wait_until_ms "$t0" "$READ_AFTER_MS"
  case $case in
    opened) open_score "$window" ;;
    dialog) cancel_dialog "$window" ;;
  esac
  case $case in opened | dialog) wait_until_ms "$(now_ms)" "$READ_AFTER_OPEN_MS" ;; esac
  reading "$pid"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

summary() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%6.1f (%.1f-%.1f)", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
mib() { awk -v c="$1" '{printf "%.1f\n", $c / 1024}' "$2"; }

cp "$SCORE" "$WORKDIR/score.musicxml"
start_pulse
start_x
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
builds="this=$VELANTI ${OTHER_BUILDS:-}"
for _ in $(seq "$ROUNDS"); do
  for build in $builds; do
    for case in $CASES; do measure "${build#*=}" "$case" >>"$WORKDIR/${build%%=*}.$case"; done
  done
  command -v vmpk >/dev/null && measure vmpk vmpk >>"$WORKDIR/vmpk.start"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
vmpk=""
[ -s "$WORKDIR/vmpk.start" ] && vmpk=$(mib 1 "$WORKDIR/vmpk.start" | median)
echo "$ROUNDS interleaved rounds; MiB, median (min-max); resident at the reading: anonymous, files, shared"
for build in $builds "vmpk=vmpk"; do
  for case in $CASES start; do
    f="$WORKDIR/${build%%=*}.$case"
    [ -s "$f" ] || continue
    line=$(printf '%-8s %-7s peak %s  anon %s  files %s  shared %s' "${build%%=*}" "$case" \
      "$(mib 1 "$f" | summary)" "$(mib 2 "$f" | median)" "$(mib 3 "$f" | median)" "$(mib 4 "$f" | median)")
    [ -n "$vmpk" ] && line="$line  against VMPK $(awk -v p="$(mib 1 "$f" | median)" -v v="$vmpk" 'BEGIN {printf "%.3f", p / v}')"
    echo "$line"
  done
done
stop_pulse
