#!/usr/bin/env bash
# Start-up time to the first paint and peak memory of the built program,
# under Xvfb: five starts, each measured from launch until the window shows
# the status line's colour, and the resident peak read before exit.
# Usage: bench/startup_bench.sh path/to/velanti
source "$(dirname "$0")/../tests/e2e/lib.sh" "$1"

STATUS_YELLOW_GREEN=208,240,0
start_x
times=() peaks=()
for run in 1 2 3 4 5; do
  t0=$(date +%s%N)
  (cd "$WORKDIR" && exec "$VELANTI" >/dev/null 2>&1) &
  pid=$!
  WID=""
  while :; do
    WID=$(xdotool search --name '^Velanti$' 2>/dev/null | head -1 || true)
    if [ -n "$WID" ] && import -window "$WID" "$WORKDIR/s.png" 2>/dev/null &&
      [ "$(pixel "$WORKDIR/s.png" 30 260)" = "$STATUS_YELLOW_GREEN" ]; then break; fi
    [ $(( ($(date +%s%N) - t0) / 1000000 )) -gt 20000 ] && fail "no first paint within 20 s"
  done
  times+=($(( ($(date +%s%N) - t0) / 1000000 )))
  peaks+=($(awk '/VmHWM/ {print $2}' "/proc/$pid/status"))
  click_button "$BUTTON_EXIT"
  wait "$pid" || true
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
echo "start-up to first paint (ms, 5 runs, sorted; includes screenshot polling): $sorted"
echo "peak resident memory (KiB): ${peaks[*]}"
