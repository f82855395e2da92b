#!/usr/bin/env bash
# A game played for real: the notes are read off the screen as they reach the
# judge column and the matching piano keys are clicked with the mouse. Three
# hits make 300 points, shown on the status line and kept as the new high
# score in vk.ini at exit.
source "$(dirname "$0")/lib.sh" "$1"

printf 'VOLUME=60\r\nHISCORE=50\r\n' >"$WORKDIR/vk.ini"
HITS=3
STEP_MS=2000
FIRST_NOTE_TICK=4
JUDGE_X=80 NOTE_PITCH_X=64
WHITE_KEY_ROW_Y=420
# The status line's phase text (12 cells of 18 x 38) and its five score digits.
PHASE_CELLS=216x38+50+243 SCORE_CELLS=90x38+374+243

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Sleeps until the clock reads $1 (ms); returns at once if it is past.
sleep_until_ms() {
  local left=$(($1 - $(now_ms)))
  [ "$left" -gt 0 ] && sleep "$((left / 1000)).$(printf %03d $((left % 1000)))"
  return 0
}

# The row of the note head centred on column $2 of screenshot $1. Looks at the
# head's inner columns (x - 4 .. x + 3: no stem, the guide line is too light)
# and ignores the rows at which staff and ledger lines can run (y = 8 mod 10);
# what is left of a head is its 9 rows y - 4 .. y + 4, all with dark pixels,
# and nothing else. Prints the row; prints "rest" for an empty column; fails
# for anything else (a frame caught mid-paint, an unexpected picture).
head_row() {
  convert "$1" -crop "8x126+$(($2 - 4))+80" +repage -colorspace Gray -depth 8 -compress none pgm:- |
    awk -v top=80 '
      { for (i = 1; i <= NF; i++) token[n++] = $i }
      END {
        w = token[1]
        for (k = 4; k < n; k++) {
          row = top + int((k - 4) / w)
          if (token[k] < 100 && row % 10 != 8) dark[row] = 1
        }
        lo = hi = -1
        for (row = top; row < top + token[2]; row++)
          if (row in dark) { if (lo < 0) lo = row; hi = row }
        if (lo < 0) { print "rest"; exit 0 }
        if (hi - lo != 8) exit 1
        for (row = lo; row <= hi; row++) if (row % 10 != 8 && !(row in dark)) exit 1
        centre = (lo + hi) / 2
        if ((centre - 88) % 5 != 0) exit 1
        print centre
      }'
}

# The white key (index into the white keys from C2) whose staff row is $1.
white_key_of_row() { echo $((28 - ($1 - 88) / 5)); }

# The number of pixels that differ between the region $3 of screenshots $1 and $2.
region_diff() {
  compare -metric AE -extract "$3" "$1" "$2" null: 2>&1 | awk '{print $1}' || true
}

# Takes screenshots into $1 until column $2 shows the head row $3 (or "rest")
# and column $4 the head row $5; fails at the clock time $6 with $7.
wait_for_staff() {
  local a b
  while :; do
    screenshot "$1"
    if a=$(head_row "$1" "$2") && [ "$a" = "$3" ] && b=$(head_row "$1" "$4") && [ "$b" = "$5" ]; then
      return 0
    fi
    [ "$(now_ms)" -lt "$6" ] || fail "$7 (last screenshot $1)"
    sleep 0.05
  done
}

start_x
start_app
click_button "$BUTTON_GAME"
PLAY_MS=$(now_ms)
click_button "$BUTTON_PLAY"
tick_ms() { echo $((PLAY_MS + STEP_MS * $1)); }

# One step before the first note is judged, the judge column still holds a
# rest and the notes to come stand in the next columns.
AHEAD_TICK=$((FIRST_NOTE_TICK - 1))
sleep_until_ms $(($(tick_ms "$AHEAD_TICK") + 300))
BEFORE="$SHOTS/game_ahead.png"
deadline=$(($(tick_ms "$AHEAD_TICK") + 1500))
while :; do
  screenshot "$BEFORE"
  ahead_ok=1
  [ "$(head_row "$BEFORE" "$JUDGE_X" || echo unreadable)" = rest ] || ahead_ok=0
  for k in $(seq $((HITS + 1))); do
    row[k]=$(head_row "$BEFORE" $((JUDGE_X + NOTE_PITCH_X * k))) || ahead_ok=0
    [ "${row[k]}" != rest ] || ahead_ok=0
  done
  [ "$ahead_ok" = 1 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "step $AHEAD_TICK: no rest at the judge column followed by $((HITS + 1)) readable notes (screenshot $BEFORE)"
  sleep 0.05
done

previous="$BEFORE"
for k in $(seq "$HITS"); do
  tick=$((AHEAD_TICK + k))
  key=$(white_key_of_row "${row[k]}")
  # The game's notes lie within B3 .. D5 (white keys 13 .. 22).
  ((key >= 13 && key <= 22)) || fail "note $k read at row ${row[k]}, outside the game's range (screenshot $BEFORE)"
  # The note has reached the judge column when it stands at x = 80 and the one
  # after it at x = 144: a check that cannot pass one step early or late, as
  # neighbouring notes always differ.
  sleep_until_ms $(($(tick_ms "$tick") + 100))
  shot="$SHOTS/game_note$k.png"
  wait_for_staff "$shot" "$JUDGE_X" "${row[k]}" $((JUDGE_X + NOTE_PITCH_X)) "${row[k + 1]}" \
    $(($(tick_ms "$tick") + 1000)) "step $tick: note $k (row ${row[k]}) did not reach the judge column in time"
  click_at $((20 + 20 * key + 10)) "$WHITE_KEY_ROW_Y"
  [ "$(now_ms)" -lt $(($(tick_ms "$tick") + STEP_MS - 300)) ] ||
    fail "step $tick: the press came too close to the next step to count (machine too slow)"
  hit="$SHOTS/game_hit$k.png"
  screenshot "$hit"
  [ "$(region_diff "$previous" "$hit" "$SCORE_CELLS")" -gt 0 ] || fail "hit $k did not change the score on the status line ($hit)"
  if [ "$k" = 1 ]; then
    [ "$(region_diff "$BEFORE" "$hit" "$PHASE_CELLS")" -gt 0 ] || fail "the first hit did not change the phase text ($hit)"
  else
    [ "$(region_diff "$SHOTS/game_hit1.png" "$hit" "$PHASE_CELLS")" = 0 ] || fail "hit $k shows another phase text than hit 1 ($hit)"
  fi
  previous="$hit"
done

click_button "$BUTTON_STOP"
DIALOG=$(find_window 'ゲーム結果発表')
[ -n "$DIALOG" ] || fail "Stop did not open the game's result dialog"
import -window "$DIALOG" "$SHOTS/game_score_dialog.png"
close_with_return "$DIALOG" 'ゲーム結果発表'

exit_through_toolbar
printf 'VOLUME=60\r\nHISCORE=%d\r\n' $((HITS * 100)) | cmp -s - "$WORKDIR/vk.ini" ||
  fail "vk.ini does not hold the game's $((HITS * 100)) points as the high score: $(od -c "$WORKDIR/vk.ini")"
echo "PASS game score"
