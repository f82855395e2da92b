# The staff's saved files in the programs they are exchanged with: TiMidity
# plays the MIDI file, mido reads its notes and times, MuseScore 3 (under
# Xvfb) and LilyPond's musicxml2ly import the MusicXML without a complaint,
# and what MuseScore writes back opens to the same staff.
# $1: the staff file tool (tests/exchange/staff_file_tool.cpp).
source "$(dirname "$0")/../e2e/lib.sh" "$1"
TOOL=$VELANTI
PYTHON=/usr/bin/python3  # Debian's, which has python3-mido

for program in timidity musescore3 musicxml2ly "$PYTHON"; do
  command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PYTHON" -c 'import mido' 2>/dev/null || { echo "SKIP: python3-mido is not installed"; exit 77; }

cd "$WORKDIR"
"$TOOL" write staff || fail "the tool wrote no files"
"$TOOL" read staff.mid >expected.txt || fail "the MIDI file did not read back"

# The sample staff, as "time length pitch accidentals" in time units (64 a whole note).
cat >sample.txt <<'NOTES'
0 64 60 0
0 64 64 0
64 32 67 0
96 16 65 1
112 16 84 0
128 64 48 0
208 16 62 0
224 64 72 0
NOTES
diff -u sample.txt expected.txt || fail "the MIDI file does not hold the sample staff"

# TiMidity plays it whole (13 seconds of music) and loses nothing.
timeout 60 timidity -Ow -o staff.wav staff.mid >timidity.log 2>&1 || fail "timidity failed: $(cat timidity.log)"
grep -q 'Notes lost totally: 0' timidity.log || fail "timidity lost notes: $(cat timidity.log)"
[ "$(stat -c %s staff.wav)" -gt 1000000 ] || fail "timidity wrote too little sound"

# mido: format 0, 480 ticks a quarter, the playback tempo, the vibraphone,
# and every note at its tick (30 ticks a time unit) with the sounding key.
"$PYTHON" - staff.mid <<'PY' || fail "mido found other notes or times"
import sys, mido
midi = mido.MidiFile(sys.argv[1])
assert midi.type == 0 and midi.ticks_per_beat == 480 and len(midi.tracks) == 1, (midi.type, midi.ticks_per_beat)
now, held, notes, tempo, programs = 0, {}, [], None, []
for message in midi.tracks[0]:
    now += message.time
    if message.type == 'set_tempo': tempo = message.tempo
    if message.type == 'program_change': programs.append(message.program)
    if message.type == 'note_on' and message.velocity > 0: held[message.note] = now
    elif message.type in ('note_off', 'note_on'): notes.append((held.pop(message.note), now, message.note))
notes = sorted((start, end - start, note) for start, end, note in notes)
expected = sorted([(0, 1920, 60), (0, 1920, 64), (1920, 960, 67), (2880, 480, 66), (3360, 480, 84),
                   (3840, 1920, 48), (6240, 480, 62), (6720, 1920, 72)])
assert tempo == 512000, tempo
assert programs == [11], programs
assert notes == expected, notes
PY

# MuseScore 3 under Xvfb: the MusicXML and the compressed file become PDFs
# with no complaint, and what it writes of them opens to the same staff.
start_x
for file in staff.musicxml staff.mxl; do
  timeout 120 musescore3 -o "$file.pdf" "$file" >"$file.musescore.log" 2>&1 ||
    fail "MuseScore could not convert $file: $(cat "$file.musescore.log")"
  [ -s "$file.pdf" ] || fail "MuseScore wrote no PDF for $file"
  if grep -iE 'error|warning|invalid|corrupt' "$file.musescore.log"; then fail "MuseScore complained about $file"; fi
  timeout 120 musescore3 -o "$file.back.mxl" "$file" >/dev/null 2>&1 || fail "MuseScore could not export $file"
  "$TOOL" read "$file.back.mxl" | sort >back.txt
  sort sample.txt | diff -u - back.txt || fail "MuseScore's copy of $file opens to another staff"
done

# musicxml2ly: no warning or error, and the LilyPond notes of the staff.
timeout 120 musicxml2ly -o staff.ly staff.musicxml >musicxml2ly.log 2>&1 || fail "musicxml2ly failed: $(cat musicxml2ly.log)"
if grep -iE 'warning|error' musicxml2ly.log; then fail "musicxml2ly complained"; fi
notes=$(sed -n '/relative/,/}/p' staff.ly | tr -s ' \n' ' ')
for expected in '<c e>1' "g'2 fis4 c''4" "c,,,1" "r4 d'4 c'2 ~" 'c2 r2'; do
  case "$notes" in *"$expected"*) ;; *) fail "musicxml2ly's notes lack '$expected': $notes" ;; esac
done
# The part is named after its sound and the tempo mark reads in whole beats
# a minute, in LilyPond's score and in MuseScore's, each playing the exact tempo.
grep -q 'instrumentName = "Vibraphone"' staff.ly || fail "musicxml2ly names the instrument otherwise: $(grep -i instrument staff.ly)"
grep -qE '\\tempo 4 ?= ?117 ' staff.ly || fail "musicxml2ly marks another tempo: $(grep tempo staff.ly)"
grep -qE '\\midi *\{ *\\tempo 4 ?= ?117\.1875' staff.ly || fail "musicxml2ly plays another tempo: $(grep tempo staff.ly)"
timeout 120 musescore3 -o staff.mscx staff.musicxml >/dev/null 2>&1 || fail "MuseScore could not save staff.musicxml as its own score"
grep -q '<sym>metNoteQuarterUp</sym> = 117</text>' staff.mscx || fail "MuseScore shows another tempo: $(grep -A3 '<Tempo>' staff.mscx)"
grep -q '<tempo>1.95313</tempo>' staff.mscx || fail "MuseScore plays another tempo: $(grep -A3 '<Tempo>' staff.mscx)"
grep -q '<longName>Vibraphone</longName>' staff.mscx || fail "MuseScore names the part otherwise: $(grep -i longName staff.mscx)"
# The bass clef and the grand staff: both import without a complaint, come
# back from MuseScore in their clef with each note on its staff, and
# musicxml2ly reads the F clef, and the grand staff as a piano's two staves.
for clef in bass grand; do
  "$TOOL" write-clef "$clef" "$clef" || fail "the tool wrote no $clef files"
  "$TOOL" read-clef "$clef.musicxml" | sort >"$clef.own.txt" || fail "the $clef file did not read back"
  grep -qx "clef $([ "$clef" = bass ] && echo 1 || echo 2)" "$clef.own.txt" || fail "the $clef file opens in another clef"
  for file in "$clef.musicxml" "$clef.mxl"; do
    timeout 120 musescore3 -o "$file.pdf" "$file" >"$file.musescore.log" 2>&1 ||
      fail "MuseScore could not convert $file: $(cat "$file.musescore.log")"
    [ -s "$file.pdf" ] || fail "MuseScore wrote no PDF for $file"
    if grep -iE 'error|warning|invalid|corrupt' "$file.musescore.log"; then fail "MuseScore complained about $file"; fi
    timeout 120 musescore3 -o "$file.back.mxl" "$file" >/dev/null 2>&1 || fail "MuseScore could not export $file"
    "$TOOL" read-clef "$file.back.mxl" | sort | diff -u "$clef.own.txt" - || fail "MuseScore's copy of $file opens to another staff"
  done
  timeout 120 musicxml2ly -o "$clef.ly" "$clef.musicxml" >"$clef.ly.log" 2>&1 || fail "musicxml2ly failed on $clef: $(cat "$clef.ly.log")"
  if grep -iE 'warning|error' "$clef.ly.log"; then fail "musicxml2ly complained about $clef"; fi
  grep -q '\\clef "bass"' "$clef.ly" || fail "musicxml2ly found no F clef in $clef"
done
grep -q 'PianoStaff' grand.ly && grep -q '\\clef "treble"' grand.ly || fail "musicxml2ly did not read the grand staff as a piano's"

echo "PASS: the saved staff plays in TiMidity, reads in mido, imports in MuseScore 3 and musicxml2ly, in every clef"
