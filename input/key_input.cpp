#include "input/key_input.h"

#include "base/key_notes.h"
#include "base/key_signature.h"
#include "base/window_events.h"
#include "control/app_state.h"
#include "sequence/note_sequence.h"
#include "sound/midi_out.h"
#include "view/main_view.h"

namespace {

constexpr uint8_t MOUSE = 0;  // the mouse's key is MidiOut's KeyHeld one
constexpr int C4 = 60;
constexpr int OCTAVE = 12;

// The computer keys that play, by their place on a US keyboard: the home row
// plays the white keys upward from the base note, the row above the black
// keys between them.
struct ComputerKey {
  Key key;
  int fromBase;  // semitones above the note of the A key
};
constexpr std::array<ComputerKey, 18> COMPUTER_KEYS = {{
    {Key::A, 0},  {Key::W, 1},  {Key::S, 2},  {Key::E, 3},  {Key::D, 4},          {Key::F, 5},
    {Key::T, 6},  {Key::G, 7},  {Key::Y, 8},  {Key::H, 9},  {Key::U, 10},         {Key::J, 11},
    {Key::K, 12}, {Key::O, 13}, {Key::L, 14}, {Key::P, 15}, {Key::Semicolon, 16}, {Key::Apostrophe, 17},
}};
constexpr Key OCTAVE_DOWN_KEY = Key::Z;
constexpr Key OCTAVE_UP_KEY = Key::X;
// The A key's note goes from C2 to C6, where K plays C7: every key of the
// keyboard can be reached, and no octave move leaves it.
constexpr int LOWEST_BASE = FIRST_KEY_NOTE;
constexpr int HIGHEST_BASE = LAST_KEY_NOTE - OCTAVE;

int semitonesOf(Key key) {
  for (const ComputerKey& playing : COMPUTER_KEYS)
    if (playing.key == key) return playing.fromBase;
  return -1;
}

}  // namespace

KeyInput::KeyInput(AppState& program, NoteSequence& notes, MidiOut& sound, MainView& view)
    : program(program), notes(notes), sound(sound), view(view), keysBase(C4) {}

void KeyInput::recordKey(uint8_t note) {
  // Under a key every key is written as the key spells it; under none only
  // the white keys come here, as themselves.
  const Spelling spelled = isKeyFifths(program.key()) ? spellInKey(note, program.key()) : Spelling{note, 0};
  const NoteEvent written{uint16_t(view.recordCursor()), uint8_t(program.noteLength()), spelled.pitch,
                          spelled.accidentals, staffForKey(program.clef(), note)};
  if (notes.addNote(written)) view.placeRecordCursor(view.recordCursor(), unitsOf(program.noteLength()));
  view.redrawStaff();
}

bool KeyInput::answersOnKeys() const {
  return program.mode() == Mode::Hearing && program.answerOnKeys() && program.phase() == Phase::Input;
}

void KeyInput::answerKey(uint8_t note) {
  // The notes stand in time order: the next place is the guide line after
  // the latest one, and past the question's last there is none.
  const int32_t count = notes.userCount();
  const int32_t next = count == 0 ? 0 : (notes.userNotes[size_t(count - 1)].time / unitsOf(NoteLength::Half) + 1) * unitsOf(NoteLength::Half);
  if (next >= notes.questionLength() * unitsOf(NoteLength::Half) || !recordModeAnswers(note, program.clef())) return;
  const NoteEvent written{uint16_t(next), uint8_t(NoteLength::Half), note, 0, staffForKey(program.clef(), note)};
  if (notes.addNote(written)) view.redrawStaff();
}

void KeyInput::judgeGameKey(uint8_t note) {
  // Under a key the stream's sharps and flats are played as they sound.
  const int32_t judged = isKeyFifths(program.key()) ? notes.judgeSoundingKey(note) : notes.judgeKey(note);
  const int32_t judgement = program.judgeGameKey(note, judged);
  if (judgement == Hit || judgement == Miss) view.drawStatusLine();
}

bool KeyInput::refusedByMode(uint8_t note) const {
  return program.mode() == Mode::Record && !recordModeAnswers(note, program.clef(), program.key());
}

bool KeyInput::press(uint8_t source, uint8_t note, uint8_t velocity) {
  if (refusedByMode(note)) return false;
  // MidiOut refuses every press while a melody, a question or a jingle plays.
  const bool sounds = source == MOUSE ? sound.keyDown(note) : sound.holdKey(source, note, velocity);
  // Beyond the drawn keys a note only sounds.
  if (!sounds || !onKeyboard(note)) return sounds;
  if (program.waiting())
    program.judgeWaitedKey(note, source == MOUSE);
  else if (program.mode() == Mode::Record && view.recordCursor() < STAFF_TIME_UNITS && program.noteLength() != NoteLength::Eraser)
    recordKey(note);
  else if (program.mode() == Mode::Game && program.phase() != Phase::Ready)
    judgeGameKey(note);
  else if (answersOnKeys())
    answerKey(note);
  return true;
}

bool KeyInput::pointerPress(uint8_t note) { return press(MOUSE, note, KEY_VELOCITY); }

void KeyInput::pointerSlide(uint8_t note) { sound.keyDown(note); }

bool KeyInput::pointerRelease() { return sound.keyUp(); }

void KeyInput::instrumentMessage(uint32_t packedMessage) {
  constexpr uint8_t NOTE_OFF = 0x80, NOTE_ON = 0x90, CONTROL_CHANGE = 0xB0, CONTROLLER_SUSTAIN = 64;
  const uint8_t kind = packedMessage & 0xF0;  // the channel is not looked at
  const uint8_t data1 = (packedMessage >> 8) & 0x7F;
  const uint8_t data2 = (packedMessage >> 16) & 0x7F;
  if (kind == NOTE_ON && data2 > 0)
    press(InstrumentKeys, data1, data2);
  else if (kind == NOTE_ON || kind == NOTE_OFF)
    sound.releaseKey(InstrumentKeys, data1);
  else if (kind == CONTROL_CHANGE && data1 == CONTROLLER_SUSTAIN)
    sound.setSustain(data2);
}

void KeyInput::instrumentLost() { sound.releaseSource(InstrumentKeys); }

void KeyInput::computerKeyDown(Key key, bool repeat) {
  if (repeat) return;
  if (key == OCTAVE_DOWN_KEY && keysBase - OCTAVE >= LOWEST_BASE) keysBase -= OCTAVE;
  if (key == OCTAVE_UP_KEY && keysBase + OCTAVE <= HIGHEST_BASE) keysBase += OCTAVE;
  const int semitones = semitonesOf(key);
  if (semitones < 0) return;
  // A press whose release went astray is let go before the key plays again.
  computerKeyUp(key);
  const int note = keysBase + semitones;
  if (!onKeyboard(note) || !press(ComputerKeys, uint8_t(note), KEY_VELOCITY)) return;
  computerNotes[size_t(key)] = uint8_t(note);
}

void KeyInput::computerKeyUp(Key key) {
  uint8_t& note = computerNotes[size_t(key)];
  // After the program let every key go, the note is no longer held: nothing is sent.
  if (note != 0) sound.releaseKey(ComputerKeys, note);
  note = 0;
}

void KeyInput::computerKeysLost() {
  for (size_t key = 0; key < computerNotes.size(); ++key) computerKeyUp(Key(key));
}
