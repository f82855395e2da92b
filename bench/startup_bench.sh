#!/usr/bin/env bash
# Start-up, peak memory and exit of the built program side by side with the
# floor (a bare Qt window of the same size, bench/floor_window), under Xvfb
# and with a PulseAudio server of the bench's own, so that the program opens
# a real audio output. The runs interleave the two programs. Each run: the
# time from launch until the window shows the status line's colour (first
# paint, polled by screenshots), the resident peak 1.5 s after launch, and
# for the program the time from a click on Exit at 1.5 s (the release's
# event sent) to the end of the process.
# Usage: bench/startup_bench.sh path/to/velanti [path/to/floor_window] [runs]
source "$(dirname "$0")/../tests/e2e/lib.sh" "$1"
source "$(dirname "$0")/../tests/e2e/sound_lib.sh"

FLOOR=$(readlink -f "${2:-$(dirname "$VELANTI")/bench/floor_window}")
RUNS=${3:-7}
STATUS_YELLOW_GREEN=208,240,0
EXIT_CLICK_AFTER_MS=1500

# Starts $1 (window title $2) and prints "first-paint-ms peak-KiB exit-ms";
# exit-ms is "-" for a program without an Exit button.
measure() {
  local program=$1 title=$2 t0 paint peak pid exit_ms="-"
  t0=$(now_ms)
  (cd "$WORKDIR" && exec "$program" >/dev/null 2>"$WORKDIR/run.err") &
  pid=$!
  WID=""
  while :; do
    WID=$(xdotool search --name "^$title\$" 2>/dev/null | head -1 || true)
    if [ -n "$WID" ] && import -window "$WID" "$WORKDIR/s.png" 2>/dev/null &&
      [ "$(pixel "$WORKDIR/s.png" 30 260)" = "$STATUS_YELLOW_GREEN" ]; then break; fi
    [ $(($(now_ms) - t0)) -gt 20000 ] && fail "$title: no first paint within 20 s"
  done
  paint=$(($(now_ms) - t0))
  while [ $(($(now_ms) - t0)) -lt $EXIT_CLICK_AFTER_MS ]; do sleep 0.01; done
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  if [ "$title" = Velanti ]; then
    exit_ms=$(exit_time_ms "$pid")
  else
    kill "$pid"
  fi
  wait "$pid" 2>/dev/null || true
  echo "$paint $peak $exit_ms"
}

# "median (min-max)" of the numbers on standard input.
summary() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%s (%s-%s)", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }'
}

start_pulse
start_x
: >"$WORKDIR/velanti.runs"
: >"$WORKDIR/floor.runs"
for _ in $(seq "$RUNS"); do
  measure "$VELANTI" Velanti >>"$WORKDIR/velanti.runs"
  measure "$FLOOR" Floor >>"$WORKDIR/floor.runs"
done

echo "$RUNS interleaved runs each, median (min-max); first paint includes the screenshot polling"
printf '%-22s %-22s %-24s %s\n' "" "first paint (ms)" "peak resident (MiB)" "exit after Exit at 1.5 s (ms)"
for who in velanti floor; do
  paint=$(awk '{print $1}' "$WORKDIR/$who.runs" | summary)
  peak=$(awk '{printf "%.1f\n", $2 / 1024}' "$WORKDIR/$who.runs" | summary)
  exits="-"
  [ "$who" = velanti ] && exits=$(awk '{print $3}' "$WORKDIR/$who.runs" | summary)
  printf '%-22s %-22s %-24s %s\n' "$who" "$paint" "$peak" "$exits"
done
echo "velanti runs (paint ms, peak KiB, exit ms): $(tr '\n' ';' <"$WORKDIR/velanti.runs")"
stop_pulse
