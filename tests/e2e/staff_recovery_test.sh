#!/usr/bin/env bash
# A logout (SIGTERM) with notes on the staff that were never saved: they are
# kept beside vk.ini, and the next start offers them back; Yes (the default
# button, taken with Return) puts them on the staff as they were.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

REST_X=400
REST_Y=300
RECOVERY="$WORKDIR/vk_recovery.musicxml"
STAFF_AREA=780x150+0+60

staff_of() { convert "$1" -crop "$STAFF_AREA" +repage "$2"; }

start_x
start_app
pointer_to $REST_X $REST_Y
screenshot "$WORKDIR/empty.png"
click_at 300 149
click_at 90 122
click_at 470 158
pointer_to $REST_X $REST_Y
screenshot "$WORKDIR/written.png"
kill -s TERM "$APP_PID"
code=$(wait_app)
[ "$code" = 0 ] || fail "SIGTERM with unsaved notes: exit status $code: $(cat "$WORKDIR/app.err")"
[ -s "$RECOVERY" ] || fail "the unsaved notes were not kept: $(ls "$WORKDIR")"
grep -c '<pitch>' "$RECOVERY" | grep -qx 3 || fail "the recovery file does not hold the three notes"

# The next start asks before its window shows.
rm -f "$WORKDIR/exit_code" "$WORKDIR/app.pid"
(
  cd "$WORKDIR"
  "$VELANTI" >"$WORKDIR/app.out" 2>"$WORKDIR/app.err" &
  echo $! >"$WORKDIR/app.pid"
  code=0
  wait $! || code=$?
  echo "$code" >"$WORKDIR/exit_code"
) &
for _ in $(seq 50); do [ -s "$WORKDIR/app.pid" ] && break; sleep 0.05; done
APP_PID=$(cat "$WORKDIR/app.pid")
question=""
for _ in $(seq 100); do
  question=$(xdotool search --onlyvisible --name '^Velanti$' 2>/dev/null | head -1 || true)
  [ -n "$question" ] && break
  sleep 0.1
done
[ -n "$question" ] || fail "no question at the start after the notes were kept"
sleep 0.3  # mapped and given the focus
xdotool windowfocus --sync "$question" key Return
WID=""
for _ in $(seq 100); do
  WID=$(xdotool search --onlyvisible --name '^Velanti$' 2>/dev/null | grep -vx "$question" | head -1 || true)
  [ -n "$WID" ] && break
  sleep 0.1
done
[ -n "$WID" ] || fail "the window did not appear after the question"
wait_pixel 30 260 208,240,0 10 || fail "the window was not painted within 10 s"
pointer_to $REST_X $REST_Y
screenshot "$SHOTS/staff-recovered.png"
cp "$WORKDIR/written.png" "$SHOTS/staff-written.png"
staff_of "$WORKDIR/written.png" "$WORKDIR/written-staff.png"
staff_of "$SHOTS/staff-recovered.png" "$WORKDIR/recovered-staff.png"
differing=$(compare -metric AE "$WORKDIR/written-staff.png" "$WORKDIR/recovered-staff.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the staff offered back differs from the one written in $differing pixels"
[ ! -e "$RECOVERY" ] || fail "the recovery file is still there once its notes are back"
# Ended again without a word, they are kept again.
kill -s TERM "$APP_PID"
code=$(wait_app)
[ "$code" = 0 ] || fail "the second SIGTERM: exit status $code: $(cat "$WORKDIR/app.err")"
[ -s "$RECOVERY" ] || fail "the notes offered back were not kept at the second SIGTERM"
echo "PASS: staff recovery"
