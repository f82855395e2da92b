#!/bin/bash
# The main view through a real accessibility bus, as a screen reader reads it:
# a D-Bus session with AT-SPI's bus and registry, the program told that
# assistive technology is on as Orca tells it, and the tree read with pyatspi.
# The parts and their values; notes written from the keyboard (played in
# Record mode, and with the staff cursor) named on the staff; a held key; the
# volume's key; the game's note at the judge line, readable and told as it
# comes.
# Usage: accessibility_test.sh PATH_TO_VELANTI
source "$(dirname "$0")/a11y_session_lib.sh" "$@"
source "$(dirname "$0")/lib.sh"
TREE="/usr/bin/python3 $(dirname "$0")/accessibility_tree.py"

# The bus of assistive technology started and switched on, as Orca does.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
  fail "no accessibility bus"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null || fail "the bus could not be switched on"

start_x
export LANGUAGE=en LANG=C.UTF-8
start_app

# Waits (up to 5 s) until the tree holds the line $1 (a grep pattern); fails with $2.
expect_part() {
  for _ in $(seq 25); do
    $TREE 5 >"$WORKDIR/tree.txt" 2>"$WORKDIR/tree.err" || true
    grep -qE "$1" "$WORKDIR/tree.txt" && return 0
    sleep 0.2
  done
  cat "$WORKDIR/tree.txt" "$WORKDIR/tree.err" >&2
  fail "$2"
}
press() { xdotool windowfocus --sync "$WID" key "$@"; sleep 0.2; }

expect_part '^image\|Staff\|Treble clef: no notes\|$' "the staff is not in the tree with its clef"
expect_part '^label\|KEYBOARD SOUND : PIANO\|' "the status line's text is not in the tree"
expect_part '^spin button\|Instrument\|\|0$' "the roller is not a spin box with its instrument"
expect_part '^slider\|Volume\|\|50$' "the volume is not a slider with its value"
[ "$(grep -c '^push button|' "$WORKDIR/tree.txt")" = 61 ] || fail "the keyboard does not list its 61 keys"
grep -q '^push button|C4||$' "$WORKDIR/tree.txt" || fail "middle C is not named C4"

press Page_Up
expect_part '^spin button\|Instrument\|\|1$' "the roller's key did not show in its value"
press ctrl+Up
expect_part '^slider\|Volume\|\|60$' "the volume's key did not show in the slider's value"

# A key held is said to be; let go, it is not.
xdotool windowfocus --sync "$WID" keydown a
expect_part '^push button\|C4\|held\|.* pressed$' "a held key is not told as held"
xdotool keyup a
expect_part '^push button\|C4\|\|$' "a key let go is still told as held"

# Notes written from the keyboard (the record mode writes what is played).
press F6 2 a d
expect_part '^image\|Staff\|Treble clef: C4 half note, E4 half note\|' "the written notes are not on the staff's description"

# Notes written with the staff cursor in free play: the description names
# them and says where the cursor stands, and no longer once it is taken away.
press F5 Right
expect_part '^image\|Staff\|Treble clef: C4 half note, E4 half note; cursor: E4 \(bar 2, beat 1\)\|' \
  "the staff cursor's place is not on the staff's description"
press g Up Return
expect_part '^image\|Staff\|Treble clef: C4 half note, E4 half note, G4 whole note, A4 whole note; cursor: A4 \(bar 4, beat 1\)\|' \
  "the notes written with the staff cursor are not on the staff's description"
press Escape
expect_part '^image\|Staff\|Treble clef: C4 half note, E4 half note, G4 whole note, A4 whole note\|' \
  "the staff cursor taken away is still on the staff's description"

# The game: the note at the judge line is readable while it runs.
press F8 space
expect_part '^image\|Staff\|Note at the judge line: [A-G]#?[2-7]\|' "the game's note is not readable"
# Each note that reaches the judge line is told unasked, as a notification
# (which a screen reader speaks whatever has the focus): the one the staff
# shows there. The stream opens with rests, one step every two seconds.
told=""
for _ in $(seq 150); do
  $TREE 5 >"$WORKDIR/tree.txt" 2>"$WORKDIR/tree.err" || true
  told=$(sed -n 's/^notification|\([^|]*\)|.*/\1/p' "$WORKDIR/tree.txt")
  judged=$(sed -n 's/^image|Staff|Note at the judge line: \([^|]*\)|.*/\1/p' "$WORKDIR/tree.txt")
  [ -n "$told" ] && [ "$told" = "$judged" ] && break
  sleep 0.2
done
[ -n "$told" ] && [ "$told" = "$judged" ] || { cat "$WORKDIR/tree.txt" >&2; fail "the game's note was not told as a notification (told '$told', at the line '$judged')"; }
press Escape
