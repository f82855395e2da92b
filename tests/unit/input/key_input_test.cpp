// Key presses from an instrument and from the computer keyboard, through the
// routing function with the recording platform: what the synthesiser is sent,
// which keys the keyboard shows pressed, what Record mode writes and Game mode
// scores, what is refused, and that every way of letting go leaves nothing
// sounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/key_notes.h"
#include "platform/platform.h"
#include "tests/support/program.h"
#include "tests/unit/exercises/exercise_flow.h"

namespace {

using Midi = std::vector<uint32_t>;
using Notes = std::set<int>;

// Packs a short MIDI message with the status and channel in the low byte, the note in the next and
// the velocity above it: on(60, 100) is 0x643C90. The channel counts from 0, so 9 means channel
// 10.
constexpr uint32_t on(int note, int velocity, int channel = 0) {
  return 0x90u | uint32_t(channel) | uint32_t(note) << 8 | uint32_t(velocity) << 16;
}
// A true note-off (status 0x80) with a release velocity of 64. The tests expect the synthesiser to
// get a note-on of velocity 0 instead, so this form appears only on the input side.
constexpr uint32_t off(int note, int channel = 0) { return 0x80u | uint32_t(channel) | uint32_t(note) << 8 | 64u << 16; }
constexpr uint32_t sent(int note, int velocity) { return on(note, velocity); }  // what goes to the synthesiser
// A release as the synthesiser is sent it: a note-on with velocity 0 on channel 1, whichever form
// or channel the release came in on.
constexpr uint32_t released(int note) { return on(note, 0); }
// Controller 64 with its value in the third byte. The tests send it in and look for the same word
// going out.
constexpr uint32_t sustain(int value) { return 0xB0u | 64u << 8 | uint32_t(value) << 16; }

void instrument(uint32_t message) { program::instrument(message); }
// Keys by their code on a US keyboard: 'A' is Key::A.
void keyDown(int key, bool repeat = false) { program::keyDown(Key(key), repeat); }
void keyUp(int key) { program::keyUp(Key(key)); }

// Where each key is drawn, from its octave's left edge; black keys are 13
// pixels wide, white ones 20.
constexpr std::array<int, 12> KEY_OFFSETS = {0, 13, 20, 33, 40, 60, 73, 80, 93, 100, 113, 120};

// An octave is seven white keys of 20 pixels, hence 140. The result counts from the keyboard's
// left edge, not the window's: D4 (62) is 26 keys above C2, two octaves and 2, so 280 + 20 = 300.
int keyColumn(int note) { return (note - FIRST_KEY_NOTE) / 12 * 140 + KEY_OFFSETS[size_t((note - FIRST_KEY_NOTE) % 12)]; }

// Whether the back buffer shows the key pressed: every pixel by which the
// pressed look differs from the released one, on a row that tells them apart
// (a white key's bottom row beside the black keys' strips, a black key's
// lower edge), shows the pressed look.
bool looksPressed(int note) {
  const bool black = isBlackKey(note);
  const int left = keyColumn(note);
  const int width = black ? 13 : 20;
  const int row = black ? 81 : 128;
  const Image& pressed = platform::loadBitmap(black ? "IDB_KEYBOARD_B" : "IDB_KEYBOARD_W");
  const Image& rest = platform::loadBitmap("IDB_KEYBOARD");
  // Counts the pixels that could tell the two looks apart, so that a key with none of them is not
  // taken for pressed.
  int telling = 0;
  for (int x = left; x < left + width; ++x) {
    // Columns that a neighbouring black key covers show that key's state, not this one's. For D4
    // at 300..319, C sharp covers up to 305 and D sharp starts at 313, so only 306..312 are
    // compared. The range checks keep the keyboard's end keys from asking about neighbours that
    // are not drawn.
    const bool underBlackNeighbour = !black && ((note > FIRST_KEY_NOTE && isBlackKey(note - 1) && x < keyColumn(note - 1) + 13) ||
                                                (note < LAST_KEY_NOTE && isBlackKey(note + 1) && x >= keyColumn(note + 1)));
    if (underBlackNeighbour || pressed.at(x, row) == rest.at(x, row)) continue;
    ++telling;
    // The keyboard's top left corner lies at (20, 316) in the back buffer, while x and row count
    // within the bitmap.
    if (running().mainView.backBuffer().at(20 + x, 316 + row) != pressed.at(x, row)) return false;
  }
  // Without a telling pixel the loop would finish with no mismatch and prove nothing. That fails
  // the test, and the key counts as released.
  EXPECT_GT(telling, 0) << "nothing tells note " << note << " pressed from released";
  return telling > 0;
}

// Reads the picture rather than the program's own record of held keys, so a key that is held but
// not redrawn shows up as a difference. Only the drawn keys are asked about; notes beyond them can
// sound without appearing here.
Notes litKeys() {
  Notes lit;
  for (int note = FIRST_KEY_NOTE; note <= LAST_KEY_NOTE; ++note)
    if (looksPressed(note)) lit.insert(note);
  return lit;
}

// Asks about all 128 MIDI notes, not just the drawn keys, so that a note such as 35 or 97 left
// hanging is found too.
bool anythingSounds() {
  for (int note = 0; note < 128; ++note)
    if (running().midiOut.keySounds(uint8_t(note))) return true;
  return false;
}

// Starts the program afresh for each test and empties the MIDI log, so that what is sent during
// the start does not count.
struct Instrument : ::testing::Test {
  void SetUp() override {
    program::start();
    program::log().midi.clear();
  }
  // A reference to the live log: it grows as more is sent, so a size to compare with later has to
  // be copied first.
  Midi& midi() { return program::log().midi; }
};

// One incoming message and the complete set of keys that must look pressed right after it.
struct Step {
  uint32_t message;
  Notes litAfter;
};
// The expected messages cover the whole run of steps, in order, so a message that must be
// swallowed is simply absent from them.
struct Played {
  const char* name;
  std::vector<Step> steps;
  Midi expected;
};

TEST_F(Instrument, NotesSoundAndLightUntilTheirOwnRelease) {
  const std::vector<Played> cases = {
      {"one key, its velocity kept", {{on(60, 100), {60}}, {off(60), {}}}, {sent(60, 100), released(60)}},
      {"velocity 0 is a release", {{on(64, 30), {64}}, {on(64, 0), {}}}, {sent(64, 30), released(64)}},
      {"any channel, sent on channel 1",
       {{on(67, 90, 9), {67}}, {off(67, 9), {}}},
       {sent(67, 90), released(67)}},
      {"a chord released in another order",
       {{on(60, 80), {60}}, {on(64, 81), {60, 64}}, {on(67, 82), {60, 64, 67}}, {off(64), {60, 67}},
        {off(67), {60}}, {off(60), {}}},
       {sent(60, 80), sent(64, 81), sent(67, 82), released(64), released(67), released(60)}},
      {"neighbours, black and white, keep their looks",
       {{on(61, 70), {61}}, {on(60, 70), {60, 61}}, {on(62, 70), {60, 61, 62}}, {off(61), {60, 62}},
        {on(63, 70), {60, 62, 63}}, {off(62), {60, 63}}, {off(60), {63}}, {off(63), {}}},
       {sent(61, 70), sent(60, 70), sent(62, 70), released(61), sent(63, 70), released(62), released(60),
        released(63)}},
      {"the same key struck twice is released once",
       {{on(72, 50), {72}}, {on(72, 110), {72}}, {off(72), {}}, {off(72), {}}},
       {sent(72, 50), sent(72, 110), released(72)}},
      {"outside C2..C7 it sounds and lights nothing",
       {{on(35, 90), {}}, {on(97, 90), {}}, {off(35), {}}, {off(97), {}}},
       {sent(35, 90), sent(97, 90), released(35), released(97)}},
      {"the keyboard's ends light", {{on(36, 90), {36}}, {on(96, 90), {36, 96}}, {off(36), {96}}, {off(96), {}}},
       {sent(36, 90), sent(96, 90), released(36), released(96)}},
      {"a release of a key not held sends nothing", {{off(60), {}}, {on(60, 0), {}}}, {}},
      {"the sustain pedal reaches the synthesiser",
       {{sustain(127), {}}, {on(60, 90), {60}}, {off(60), {}}, {sustain(0), {}}},
       {sustain(127), sent(60, 90), released(60), sustain(0)}},
      {"other controllers, pitch bend and program changes are not sent",
       {{0xB0u | 1u << 8 | 64u << 16, {}}, {0xE0u | 0x40u << 16, {}}, {0xC5u | 40u << 8, {}}},
       {}},
  };
  for (const Played& c : cases) {
    SCOPED_TRACE(c.name);
    // A new start for each case keeps a key left held by a failing case from upsetting the next.
    program::start();
    program::log().midi.clear();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      instrument(c.steps[i].message);
      EXPECT_EQ(litKeys(), c.steps[i].litAfter) << "after step " << i;
    }
    EXPECT_EQ(midi(), c.expected);
    // Each case ends with its keys let go, so a note still sounding here means that a release was
    // lost.
    EXPECT_FALSE(anythingSounds());
    EXPECT_EQ(running().midiOut.activity(), Idle);
  }
}

// Each press is sent, even on a key that sounds already, but the release goes out only when the
// last holder lets go. The mouse plays at velocity 127 and the instrument at its own, which tells
// their note-ons apart in the log. Both orders of letting go are tried.
TEST_F(Instrument, AKeyTheMouseAlsoHoldsSoundsUntilBothLetGo) {
  const int c4x = flow::whiteKeyX(60), y = flow::WHITE_KEY_Y;
  program::press(c4x, y);
  instrument(on(60, 90));
  program::release(c4x, y);  // the instrument still holds C4
  EXPECT_EQ(litKeys(), Notes{60});
  instrument(off(60));
  EXPECT_EQ(midi(), (Midi{sent(60, 127), sent(60, 90), released(60)}));
  EXPECT_EQ(litKeys(), Notes{});

  program::log().midi.clear();
  instrument(on(62, 90));
  program::press(flow::whiteKeyX(62), y);
  instrument(off(62));  // the mouse still holds D4
  EXPECT_EQ(litKeys(), Notes{62});
  program::release(flow::whiteKeyX(62), y);
  EXPECT_EQ(midi(), (Midi{sent(62, 90), sent(62, 127), released(62)}));
  EXPECT_FALSE(anythingSounds());
}

// Record mode writes what an instrument plays exactly as it writes the mouse's
// presses on the same keys: the same notes, cursor and refusals.
TEST_F(Instrument, RecordModeWritesAtTheCursorAsTheMouseDoes) {
  // The cursor counts in time units, 16 to a quarter. A quarter at 304 ends at 320, the end of the
  // staff's five bars, so the note after it has no room.
  struct Case {
    const char* name;
    int32_t lengthCommand;
    int32_t cursor;
    std::vector<int> notes;
  };
  // Each case is played twice, once by each source, and the mouse's outcome is what the
  // instrument's is measured against.
  const std::vector<Case> cases = {
      {"quarters from the start", CMD_QUARTER, 0, {60, 62, 64}},
      {"halves with black keys and keys outside C3..C6 between", CMD_HALF, 0, {61, 60, 47, 85, 84, 48, 30}},
      {"the last slot, then a full staff", CMD_QUARTER, 304, {67, 69}},
      {"the eraser chosen: it only sounds", CMD_ERASER, 0, {60}},
  };
  using Play = std::function<void(int)>;
  const Play byMouse = [](int note) {
    // A negative position means that there is nothing to click. Skipping the note leaves the
    // mouse's run without sound or writing there, so the instrument must be refused the same key
    // to match.
    const int x = flow::whiteKeyX(uint8_t(note));
    if (x < 0) return;  // no white key: the mouse cannot press it in Record mode
    program::click(x, flow::WHITE_KEY_Y);
  };
  // The release follows at once, as with a click, so no key is still held when the next one is
  // struck.
  const Play byInstrument = [](int note) {
    instrument(on(note, 99));
    instrument(off(note));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<NoteEvent>> written;
    std::vector<int32_t> cursors;
    std::vector<size_t> messages;
    // The order matters below: index 0 is the mouse and index 1 the instrument.
    for (const Play& play : {byMouse, byInstrument}) {
      program::start();
      program::command(CMD_MODE_RECORD);
      program::command(c.lengthCommand);
      running().mainView.placeRecordCursor(c.cursor, 0);
      // Cleared after the mode, length and cursor are set, so that only the playing is counted.
      program::log().midi.clear();
      for (int note : c.notes) play(note);
      // Only the first userCount() entries are notes of the staff; the container goes on beyond
      // them.
      written.emplace_back(running().noteSequence.userNotes.begin(), running().noteSequence.userNotes.begin() + running().noteSequence.userCount());
      cursors.push_back(running().mainView.recordCursor());
      // The number of messages is compared, not the messages themselves, because the velocities
      // differ: the instrument plays at 99, the mouse at 127.
      messages.push_back(program::log().midi.size());
    }
    EXPECT_EQ(written[1], written[0]);
    EXPECT_EQ(cursors[1], cursors[0]);
    EXPECT_EQ(messages[1], messages[0]) << "keys Record mode refuses make no sound";
  }
  // And what the first case writes, in full.
  program::start();
  // The comparison above would also pass if both sources went wrong alike, so here the values are
  // spelled out. C sharp is refused and takes no time: D lands at 16 rather than 32, and the
  // cursor ends at 32 after two quarters.
  program::command(CMD_MODE_RECORD);
  program::command(CMD_QUARTER);
  for (int note : {60, 61, 62}) byInstrument(note);
  ASSERT_EQ(running().noteSequence.userCount(), 2);
  EXPECT_EQ(running().noteSequence.userNotes[0], (NoteEvent{0, unitsOf(NoteLength::Quarter), 60, 0}));
  EXPECT_EQ(running().noteSequence.userNotes[1], (NoteEvent{16, unitsOf(NoteLength::Quarter), 62, 0}));
  EXPECT_EQ(running().mainView.recordCursor(), 32);
}

TEST_F(Instrument, PressesAreRefusedWhileAMelodyPlays) {
  // Gives Play a melody to sound; the activity check after it makes sure that the presses really
  // meet one.
  program::click(300, 148);  // a whole E4 written on the staff
  program::command(CMD_PLAY);
  ASSERT_EQ(running().midiOut.activity(), Sequence);
  program::log().midi.clear();
  instrument(on(60, 90));
  keyDown('A');
  EXPECT_TRUE(midi().empty());
  EXPECT_FALSE(anythingSounds());
  // The refused presses were never held, so letting go of them must send nothing either.
  instrument(off(60));
  keyUp('A');
  EXPECT_TRUE(midi().empty());
}

// The game judges an instrument's presses exactly as the mouse's.
struct GameBy : ::testing::TestWithParam<const char*> {
  void SetUp() override {
    program::start();
    program::command(CMD_MODE_GAME);
    program::log().dialogScript = {IDOK};
    program::command(CMD_PLAY);
  }
  void press(uint8_t note) {
    // The parameter is a C string, so it is made a std::string to compare the text and not the
    // pointers.
    if (std::string(GetParam()) == "mouse") {
      flow::pressKey(note);
    } else {
      instrument(on(note, 64));
      instrument(off(note));
    }
  }
  // The pitch at the scroll position, where the game judges a press; 0 stands for a rest.
  uint8_t noteAtJudge() { return running().noteSequence.userNotes[size_t(running().noteSequence.scrollPosition)].pitch; }
};

TEST_P(GameBy, HitsMissesAndRestsScoreAsTheMouseDoes) {
  for (int i = 0; i < 3; ++i) program::tick();
  ASSERT_EQ(noteAtJudge(), 0);
  // Emptied so that the redraw check sees only what the next press causes.
  program::log().invalidated.clear();
  press(64);  // on a rest
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_EQ(running().appState.score(), 0);
  EXPECT_FALSE(flow::statusLineRedrawn());

  program::tick();
  const uint8_t note = noteAtJudge();
  ASSERT_NE(note, 0);
  // Picks a key that is sure to be wrong: C4, unless that is the note asked for, then D4.
  press(note == 60 ? 62 : 60);
  EXPECT_EQ(running().appState.phase(), Phase::Bad);
  EXPECT_TRUE(flow::statusLineRedrawn());
  press(note);
  EXPECT_EQ(running().appState.phase(), Phase::Good);
  // The right key scores 50 after a miss at the same step, instead of the 100 it earns alone.
  EXPECT_EQ(running().appState.score(), 50);
  program::tick();
  press(noteAtJudge());
  press(noteAtJudge());
  // The miss does not carry over to the new step: two hits there add 100 each to the 50.
  EXPECT_EQ(running().appState.score(), 250);
  program::command(CMD_STOP);
}

INSTANTIATE_TEST_SUITE_P(Sources, GameBy, ::testing::Values("mouse", "instrument"));

// The computer keyboard: the rows, the octave keys and their limits.
TEST_F(Instrument, ComputerKeysPlayTheirNotes) {
  struct Case {
    const char* name;
    std::vector<int> octaveKeys;
    int key;
    int note;  // 0: the key plays nothing
  };
  // A plays the base note, 60 at the start, and Z and X move the base by 12 between 36 and 84.
  // With X twice the base is 84, so K, 12 above it, reaches 96, while L, 14 above, would be 98 and
  // plays nothing. Z, X, X goes 48, 60, 72, and J, 11 above, gives 83.
  const std::vector<Case> cases = {
      {"A is C4", {}, 'A', 60},
      {"W is C sharp 4", {}, 'W', 61},
      {"K is C5", {}, 'K', 72},
      {"P is D sharp 5", {}, 'P', 75},
      {"; is E5", {}, int(Key::Semicolon), 76},
      {"' is F5", {}, int(Key::Apostrophe), 77},
      {"R has no black key above it", {}, 'R', 0},
      {"Z moves an octave down", {'Z'}, 'A', 48},
      {"X moves an octave up", {'X'}, 'K', 84},
      {"never below C2", {'Z', 'Z', 'Z', 'Z'}, 'A', 36},
      {"never above C7", {'X', 'X', 'X'}, 'A', 84},
      {"K reaches C7 at the top", {'X', 'X'}, 'K', 96},
      {"keys beyond C7 play nothing", {'X', 'X'}, 'L', 0},
      {"down and up again", {'Z', 'X', 'X'}, 'J', 83},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program::start();
    for (int key : c.octaveKeys) {
      keyDown(key);
      // Let go before the next one, so that pressing the same octave key again is a new press and
      // not a held key.
      keyUp(key);
    }
    program::log().midi.clear();
    keyDown(c.key);
    EXPECT_EQ(litKeys(), c.note ? Notes{c.note} : Notes{});
    keyUp(c.key);
    // Computer keys have no velocity of their own and are sent at 127.
    EXPECT_EQ(midi(), c.note ? (Midi{sent(c.note, 127), released(c.note)}) : Midi{});
    EXPECT_FALSE(anythingSounds());
  }
}

TEST_F(Instrument, ComputerKeysIgnoreAutoRepeatAndKeepTheirNoteAcrossAnOctaveChange) {
  keyDown('A');
  keyDown('A', true);
  keyDown('A', true);
  // Moves the base from 60 to 72 while A still holds C4. D, 4 above the base, then gives 76, but
  // letting go of A must release 60. A release worked out from the new base would send 72 and
  // leave C4 sounding.
  keyDown('X');  // while A is held
  keyDown('A', true);
  keyDown('D');
  keyUp('A');
  keyUp('D');
  EXPECT_EQ(midi(), (Midi{sent(60, 127), sent(76, 127), released(60), released(76)}));
  EXPECT_EQ(running().keyInput.computerKeysBase(), 72);
}

// Every way out lets every key of every source go: each note-on sent gets
// its note-off, and the keyboard is drawn released.
// Ticks until `done`, at most `limit` times.
void tickUntil(const std::function<bool()>& done, int limit = 200) {
  // The limit keeps a condition that never comes true from hanging the test. Running out of ticks
  // is not reported, so callers check the state they wanted afterwards.
  for (int i = 0; i < limit && !done(); ++i) program::tick();
}

// Brings a hearing set to the tenth question's answer phase.
void reachLastHearingQuestion() {
  program::command(CMD_MODE_HEARING);
  program::command(CMD_PLAY);
  // Answers nine questions by pressing Check as soon as each accepts input.
  for (int q = 0; q < 9; ++q) {
    tickUntil([] { return running().appState.phase() == Phase::Input; });
    program::command(CMD_CHECK);
    // The jingles also count as Sequence, so the phase is asked for as well: together they mean
    // that the next question has begun to play.
    tickUntil([] { return running().appState.phase() == Phase::Playing && running().midiOut.activity() == Sequence; });
  }
  tickUntil([] { return running().appState.phase() == Phase::Input; });
  // The counter starts at 0, so 9 is the tenth question. A failure here leaves only this function,
  // and the calling test goes on.
  ASSERT_EQ(running().appState.counter(), 9);
}

TEST_F(Instrument, EveryReleasePathLeavesNothingSounding) {
  // The first function runs before any key goes down, the second while all of them are held. The
  // first must not leave a melody playing, since presses would then be refused.
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> letGo;
  };
  const auto nothing = [] {};
  const std::vector<Case> cases = {
      {"Stop", nothing, [] { program::command(CMD_STOP); }},
      {"New", nothing, [] { program::command(CMD_NEW); }},
      {"leaving the mode", nothing, [] { program::command(CMD_MODE_RECORD); }},
      {"reconnecting the instruments", nothing, [] { program::command(CMD_MENU_MIDI_RECONNECT); }},
      {"exit", nothing, [] { program::exit(); }},
      {"the game's result dialog, at the first gate",
       [] {
         program::command(CMD_MODE_GAME);
         program::command(CMD_PLAY);
       },
       [] {
         // The answer is set before the ticks because the dialog opens during one of them.
         program::log().dialogScript = {IDOK};
         tickUntil([] { return running().appState.phase() == Phase::Ready; });
         EXPECT_EQ(running().appState.counter(), 54);
         EXPECT_EQ(program::log().dialogs.size(), 1u);
       }},
      {"the hearing set's result dialog", reachLastHearingQuestion,
       [] {
         // The mouse lets go of its key to click Check; the other keys stay held.
         program::release(flow::whiteKeyX(72), flow::WHITE_KEY_Y);
         // Set before Check, since the result dialog comes up in the ticks that follow it.
         program::log().dialogScript = {IDOK};
         program::command(CMD_CHECK);
         tickUntil([] { return !program::log().dialogs.empty(); });
         EXPECT_EQ(program::log().dialogs.size(), 1u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program::start();
    c.prepare();
    program::log().midi.clear();
    // The pedal and keys from all three sources are held together, so a path that forgets one
    // source is caught.
    instrument(sustain(100));
    instrument(on(60, 90));
    instrument(on(64, 90));
    keyDown('G');                                     // G4
    program::press(flow::whiteKeyX(72), flow::WHITE_KEY_Y);  // C5 with the mouse
    // Makes sure that the four keys are really down; otherwise the checks after letting go would
    // pass without proving anything.
    ASSERT_EQ(litKeys(), (Notes{60, 64, 67, 72}));
    c.letGo();
    EXPECT_FALSE(anythingSounds());
    EXPECT_EQ(running().midiOut.activity(), Idle);
    EXPECT_EQ(litKeys(), Notes{});
    const Midi& m = midi();
    for (int note : {60, 64, 67, 72}) {
      // Searches backwards for the note's last note-on. Releases are note-ons of velocity 0, so
      // the last must be one. Looking only at the last allows for the same note having been played
      // in between by a question or a jingle.
      const auto last = std::find_if(m.rbegin(), m.rend(), [&](uint32_t x) { return ((x >> 8) & 0x7F) == uint32_t(note) && (x & 0xF0) == 0x90; });
      ASSERT_NE(last, m.rend()) << note;
      EXPECT_EQ(*last, released(note)) << "note " << note << " left sounding";
    }
    EXPECT_EQ(std::count(m.begin(), m.end(), sustain(0)), 1) << "the pedal let up";
    // Later releases of the keys let go already send nothing more.
    const size_t before = m.size();
    // The player's fingers come up after the program has already let go. These late releases must
    // find nothing held.
    instrument(off(60));
    keyUp('G');
    program::release(flow::whiteKeyX(72), flow::WHITE_KEY_Y);
    EXPECT_EQ(midi().size(), before);
  }
}

TEST_F(Instrument, LosingTheKeyboardReleasesTheComputerKeysOnly) {
  instrument(on(60, 90));
  keyDown('D');
  keyDown('F');
  program::log().midi.clear();
  program::keyboardLost();
  // D and F are 64 and 65 at the starting base. The instrument's C4 is neither released nor
  // redrawn, as its player may still be holding it.
  EXPECT_EQ(midi(), (Midi{released(64), released(65)}));
  EXPECT_EQ(litKeys(), Notes{60});
  instrument(off(60));
}

TEST_F(Instrument, TheInputOpensAtCreationAndReconnectReopensIt) {
  // The fixture's start has already opened the input, and clearing the MIDI log leaves this count
  // alone. Reconnecting then adds one close and one open, and leaving the program closes the input
  // for good.
  EXPECT_EQ(program::log().midiInputOpens, 1);
  EXPECT_TRUE(program::log().midiInputOpen);
  program::command(CMD_MENU_MIDI_RECONNECT);
  EXPECT_EQ(program::log().midiInputCloses, 1);
  EXPECT_EQ(program::log().midiInputOpens, 2);
  EXPECT_TRUE(program::log().midiInputOpen);
  program::exit();
  EXPECT_FALSE(program::log().midiInputOpen);
}

}  // namespace
