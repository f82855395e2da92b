#!/bin/bash
# What to practise today in the record's dialog, in both languages: from a
# record of a week's games and sets, each weak-notes panel shows the notes
# due today, the map of the staff's notes in the colours of how well each is
# known, and what to practise next; a stopped game is counted, not charted.
# Usage: practice_dialog_test.sh PATH_TO_VELANTI
source "$(dirname "$0")/lib.sh"

MISSED='#e00000' DUE='#ff8c00' LEARNING='#60a0ff' KNOWN='#000080' LATEST_RED='#ff0000'

colour_count() {
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info:
}

# $1 days ago, an hour before now: never in the future, whatever the time of day.
day() { date -d "$1 days ago 1 hour ago" +%Y-%m-%dT%H:%M:%S%:z; }

# A game's line and its notes' lines: "pitch:asked:right" each answer 0.7 s.
game() {
  local when
  when=$(day "$1")
  shift
  echo "$when game score=$1 stage=2"
  shift
  for n in "$@"; do
    IFS=: read -r pitch asked right <<<"$n"
    local wrong=""
    [ "$right" -lt "$asked" ] && wrong=" wrong=$((pitch + 2)):$((asked - right))"
    echo "$when notes game pitch=$pitch asked=$asked right=$right ms=$((right * 700))$wrong"
  done
}

write_record() {
  {
    # C4 learnt over a week; D4 and F4 due again today; E4 missed yesterday;
    # G4 and A4 in their first boxes; B3, C5 and D5 never asked.
    game 8 3100 60:4:4 62:4:4 64:4:4 65:4:4
    game 7 3900 60:4:4 62:4:4 65:4:4
    game 5 4100 60:4:4 62:4:4
    game 2 4300 69:4:4
    game 1 4800 60:4:4 64:6:2 69:4:4
    game 0 5200 67:3:3 71:3:3
    echo "$(day 0) game score=0 stage=1"
    echo "$(day 0) stopped what=game score=0 stage=1"
    echo "$(day 1) hearing level=1 score=70"
    echo "$(day 1) notes hearing pitch=60 asked=10 right=10"
    echo "$(day 1) notes hearing pitch=62 asked=8 right=8"
    echo "$(day 1) notes hearing pitch=64 asked=7 right=3 wrong=65:4"
    echo "$(day 0) hearing level=1 score=90"
    echo "$(day 0) notes hearing pitch=60 asked=10 right=10"
    echo "$(day 0) notes hearing pitch=62 asked=6 right=6"
    echo "$(day 0) notes hearing pitch=59 asked=3 right=3"
  } >"$WORKDIR/vk_history.txt"
}

# Opens the record's dialog titled $1 and keeps its picture as $2.
dialog_picture() {
  right_click_at 400 300
  xdotool key Up Up Up Up Return  # the record's item, above the key signature, the accidentals and the MIDI item
  local id
  id=$(find_window "$1")
  [ -n "$id" ] || fail "no dialog titled '$1'"
  sleep 0.4
  import -window "$id" "$2"
  xdotool windowfocus --sync "$id" key Return
  for _ in $(seq 30); do [ -z "$(xdotool search --name "^$1\$" 2>/dev/null || true)" ] && return 0; sleep 0.1; done
  fail "Return did not close '$1'"
}

expect_map_colours() {
  local colour count
  for colour in "$MISSED" "$DUE" "$LEARNING"; do
    count=$(colour_count "$1" "$colour")
    [ "$count" -ge 20 ] || fail "$1 shows $count pixels of $colour, the map's heads should show more"
  done
  # Every chart's latest point (5x5): two hearing sets and the finished games
  # only, in a chart each; the stopped game adds none.
  count=$(colour_count "$1" "$LATEST_RED")
  [ "$count" -eq 50 ] || fail "$1 shows $count latest-point pixels, expected 50"
}

start_x
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
write_record
start_app
dialog_picture '成績の記録' "$SHOTS/practice_dialog_ja.png"
expect_map_colours "$SHOTS/practice_dialog_ja.png"
exit_through_toolbar

printf 'VOLUME=50\r\nHISCORE=\r\nLANGUAGE=en\r\n' >"$WORKDIR/vk.ini"
start_app
dialog_picture 'Progress' "$SHOTS/practice_dialog_en.png"
expect_map_colours "$SHOTS/practice_dialog_en.png"
exit_through_toolbar
echo "PASS"
