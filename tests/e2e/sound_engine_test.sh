#!/usr/bin/env bash
# The sound engine is a module of the program's own that it loads while its
# window comes up: the program links none of the sound libraries itself, a
# key pressed the moment the window shows sounds all the same, and with the
# module missing or broken the program says once why it is silent and
# otherwise works and ends as ever.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/sound_lib.sh"
BUILT=$VELANTI
ENGINE=$(dirname "$BUILT")/sound-engine.so
[ -f "$ENGINE" ] || fail "the build made no sound engine beside the program"

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
program_needs=$(needed "$BUILT")
engine_needs=$(needed "$ENGINE")
for library in libfluidsynth libjack libpulse libasound; do
  grep -q "^$library\." <<<"$program_needs" && fail "the program links $library itself"
  grep -q "^$library\." <<<"$engine_needs" || fail "the sound engine does not link $library"
done

start_pulse
start_x

# A4 pressed as soon as the window is there, before the test waits for
# anything else: what is played while the engine loads is played once it is.
rec="$WORKDIR/first.wav"
start_recording "$rec"
recording_from=$(now)
(cd "$WORKDIR" && exec "$BUILT" >"$WORKDIR/app.out" 2>"$WORKDIR/app.err") &
APP_PID=$!
WID=""
for _ in $(seq 500); do
  WID=$(xdotool search --onlyvisible --name '^Velanti$' 2>/dev/null | head -1 || true)
  [ -n "$WID" ] && break
done
[ -n "$WID" ] || fail "the window did not appear"
xdotool mousemove --window "$WID" "$(white_key_x 19)" "$KEY_Y" mousedown 1
pressed=$(now)
sleep "$HOLD_SECONDS"
xdotool mouseup 1
sleep 0.5
stop_recording
onset=$(onset_seconds "$rec")
pressed_at=$(calc "$pressed - $recording_from")
holds "$onset < $(soxi -D "$rec") - 0.5" || fail "the key pressed as the window showed was not heard: $(cat "$WORKDIR/app.err")"
held_rms=$(rms_between "$rec" "$(calc "$onset + 0.1")" "$(calc "$pressed_at + $HOLD_SECONDS - 0.1")")
echo "pressed ${pressed_at} s into the recording, heard from ${onset} s, RMS while held $held_rms"
holds "$held_rms > $SOUND_RMS" || fail "the first key was too faint (RMS $held_rms)"
grep -q 'sound engine' "$WORKDIR/app.err" && fail "the program spoke of its sound engine: $(cat "$WORKDIR/app.err")"
[ "$(pactl list short sink-inputs | wc -l)" -eq 1 ] || fail "the program does not play into the server once"
click_button "$BUTTON_EXIT"
code=0
wait "$APP_PID" || code=$?
APP_PID=""
[ "$code" = 0 ] || fail "the program ended with exit code $code"

# A copy of the program with no engine beside it, and one with a broken one:
# silent, each said in one line, the window and the exit as ever.
mkdir "$WORKDIR/alone" "$WORKDIR/broken"
cp "$BUILT" "$WORKDIR/alone/velanti"
cp "$BUILT" "$WORKDIR/broken/velanti"
echo "not a library" >"$WORKDIR/broken/sound-engine.so"
for case in alone broken; do
  VELANTI="$WORKDIR/$case/velanti"
  start_app
  said=""
  for _ in $(seq 50); do
    said=$(grep 'sound engine' "$WORKDIR/app.err" || true)
    [ -n "$said" ] && break
    sleep 0.1
  done
  case $case in
    alone) expected="velanti: running without sound: the sound engine was not found (looked for $WORKDIR/alone/sound-engine.so " ;;
    broken) expected="velanti: running without sound: the sound engine could not be loaded: $WORKDIR/broken/sound-engine.so" ;;
  esac
  [[ "$said" == "$expected"* ]] || fail "$case: the program said \"$said\", not \"$expected...\""
  [ "$(grep -c . "$WORKDIR/app.err")" -eq 1 ] || fail "$case: more than one line on standard error: $(cat "$WORKDIR/app.err")"
  # Keys still light and the exit still saves.
  press_at "$(white_key_x 19)" "$KEY_Y"
  release_at "$(white_key_x 19)" "$KEY_Y"
  [ -z "$(pactl list short sink-inputs)" ] || fail "$case: the program plays into the server without its engine"
  exit_through_toolbar
  [ -s "$WORKDIR/vk.ini" ] || fail "$case: vk.ini was not written"
  echo "$case: $said"
done
echo "PASS"
