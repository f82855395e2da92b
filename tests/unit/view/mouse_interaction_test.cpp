// Pointer sequences through the routing function: what sounds (the recorded
// MIDI bytes), what the back buffer shows, and what the state becomes.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/program.h"
#include "tests/unit/view/view_test_support.h"

namespace {

using namespace viewtest;
using Midi = std::vector<uint32_t>;

// Drives the running program with presses, moves, releases and menu commands, then compares the
// logged MIDI messages, the back buffer and the state with what the gesture should give. The
// fixture starts the program anew for each test, so a test reaches its mode through commands or by
// setting state directly. The log keeps growing during a test, which is why many clear it just
// before the gesture they measure. The helpers here build the expected messages with the status in
// the lowest byte and the data bytes above it.
constexpr uint32_t noteOn(int note) { return 0x90u | uint32_t(note) << 8 | 0x7Fu << 16; }
// A note-on with velocity 0, which MIDI treats as a note-off: note 60 gives 0x3C90, against
// 0x7F3C90 for the sounding message.
constexpr uint32_t noteOff(int note) { return 0x90u | uint32_t(note) << 8; }
constexpr uint32_t programChange(int program) { return 0xC0u | uint32_t(program) << 8; }
// Controller 7 is the channel volume, so volume 80 gives 0x5007B0.
constexpr uint32_t channelVolume(int volume) { return 0xB0u | 0x07u << 8 | uint32_t(volume) << 16; }

// Points in the white-key row (y 420) and the black-key row (y 350).
constexpr int C4_X = 305, D4_X = 325, E4_X = 345, C_SHARP_4_X = 318;
// The black keys end at y 396, so 420 meets white keys only and 350 can meet either kind.
constexpr int WHITE_ROW = 420, BLACK_ROW = 350;
// The roller's top is at 243 and its middle row at 262, so these two points lie well inside the
// upper and lower halves.
constexpr int ROLLER_X = 760, ROLLER_UP_Y = 250, ROLLER_DOWN_Y = 270;
constexpr Rect STATUS_LINE{20, 238, 740, 286};

// The teardown check applies to every test here, so a gesture that leaves a key held fails even if
// the test never looks at the sound.
class Mouse : public ::testing::Test {
 protected:
  // The log is cleared after the start, so that anything logged while starting is not taken for
  // the test's own output.
  void SetUp() override {
    program::start();
    forget();
  }
  // Every sequence ends with no key left sounding.
  void TearDown() override { EXPECT_NE(running().midiOut.activity(), KeyHeld) << "a key is left sounding"; }

  // Clears only the log. Notes, mode, cursor and the last key stay as they were.
  void forget() {
    program::log().midi.clear();
    program::log().invalidated.clear();
  }
  Midi& midi() { return program::log().midi; }
  // Needs an exactly equal rectangle; a larger one that covers it does not count.
  bool invalidated(const Rect& rect) {
    for (const Rect& r : program::log().invalidated)
      if (r == rect) return true;
    return false;
  }
  const Image& buffer() const { return running().mainView.backBuffer(); }
  // The column counts from the keyboard's left edge and is used for both buffer and bitmap: C4 is
  // the fifteenth white key, 14 * 20 = 280. The full height of 130 rows is compared, including the
  // parts of black keys in that column.
  testing::AssertionResult keyLooks(int column, int width, const char* source) {
    return sameBlock(buffer(), 20 + column, 316, bitmap(source), column, 0, width, 130);
  }
};

TEST_F(Mouse, SlidingAcrossTheKeysSoundsEachNewKey) {
  program::press(C4_X, WHITE_ROW);
  EXPECT_EQ(midi(), (Midi{noteOn(60)}));
  EXPECT_TRUE(keyLooks(280, 20, "IDB_KEYBOARD_W"));

  program::move(D4_X, WHITE_ROW, true);
  program::move(D4_X + 5, WHITE_ROW, true);  // within D4: nothing new
  // The old key is silenced before the new one sounds, so two keys never overlap in a slide.
  EXPECT_EQ(midi(), (Midi{noteOn(60), noteOff(60), noteOn(62)}));
  EXPECT_TRUE(keyLooks(280, 20, "IDB_KEYBOARD"));
  EXPECT_TRUE(keyLooks(300, 20, "IDB_KEYBOARD_W"));

  program::move(C4_X, WHITE_ROW, true);
  program::release(C4_X, WHITE_ROW);
  EXPECT_EQ(midi(), (Midi{noteOn(60), noteOff(60), noteOn(62), noteOff(62), noteOn(60), noteOff(60)}));
  EXPECT_TRUE(sameBlock(buffer(), 20, 316, bitmap("IDB_KEYBOARD"), 0, 0, 720, 130));
  EXPECT_EQ(running().midiOut.activity(), Idle);
  EXPECT_EQ(running().mainView.lastKey(), 60);  // a release keeps it
}

TEST_F(Mouse, LeavingTheKeyboardSilencesTheKeyAndComingBackSoundsItAgain) {
  program::press(C4_X, WHITE_ROW);
  // y 300 is above the keyboard's top at 316. Unlike a release, leaving resets the last key to 0,
  // so coming back to the same key counts as a new one.
  program::move(C4_X, 300, true);
  EXPECT_EQ(midi(), (Midi{noteOn(60), noteOff(60)}));
  EXPECT_EQ(running().mainView.lastKey(), 0);
  program::move(C4_X, WHITE_ROW, true);
  EXPECT_EQ(midi(), (Midi{noteOn(60), noteOff(60), noteOn(60)}));
  program::release(C4_X, WHITE_ROW);
  EXPECT_EQ(midi(), (Midi{noteOn(60), noteOff(60), noteOn(60), noteOff(60)}));
}

TEST_F(Mouse, MovesWithoutTheButtonSoundNothing) {
  program::click(C4_X, WHITE_ROW);
  forget();
  for (int x : {C4_X, D4_X, E4_X, C_SHARP_4_X}) program::move(x, WHITE_ROW);
  program::move(C_SHARP_4_X, BLACK_ROW);
  EXPECT_TRUE(midi().empty());
}

TEST_F(Mouse, AReleaseAnywhereSilencesTheKey) {
  // Outside the window the coordinates arrive as unsigned 16-bit values.
  struct Point {
    int x, y;
  };
  // The points lie off the window on both axes, on y alone, on x alone, past the bottom right
  // corner, and inside the window on the staff.
  for (const Point p : std::vector<Point>{{-5, -7}, {C4_X, -3}, {-2, WHITE_ROW}, {900, 600}, {C4_X, 200}}) {
    forget();
    program::press(C4_X, WHITE_ROW);
    program::release(p.x, p.y);
    EXPECT_EQ(midi(), (Midi{noteOn(60), noteOff(60)})) << p.x << ", " << p.y;
    EXPECT_EQ(running().midiOut.activity(), Idle);
    EXPECT_TRUE(keyLooks(280, 20, "IDB_KEYBOARD"));
  }
}

TEST_F(Mouse, AMoveWithoutTheButtonSilencesAKeyWhoseReleaseWasLost) {
  // A right-click menu opened while the key is held takes the release.
  program::press(C4_X, WHITE_ROW);
  // The pointer is still on C4, so only the missing button can explain the note-off.
  program::move(C4_X + 2, WHITE_ROW);
  EXPECT_EQ(midi(), (Midi{noteOn(60), noteOff(60)}));
  EXPECT_TRUE(keyLooks(280, 20, "IDB_KEYBOARD"));
}

TEST_F(Mouse, AMoveOutsideTheWindowWithTheButtonHeldSilencesTheKey) {
  program::press(C4_X, WHITE_ROW);
  program::move(C4_X, -4, true);
  EXPECT_EQ(midi(), (Midi{noteOn(60), noteOff(60)}));
  program::release(C4_X, -4);
  // The move already silenced the key, so the release must not send a second note-off.
  EXPECT_EQ(midi().size(), 2u);
}

TEST_F(Mouse, NothingSoundsWhileAJinglePlays) {
  // Activity Sequence is what blocks the keys. The jingle's own messages are cleared before the
  // press, and it is stopped only after the check.
  running().midiOut.playGoodJingle();
  ASSERT_EQ(running().midiOut.activity(), Sequence);
  forget();
  program::press(C4_X, WHITE_ROW);
  program::move(D4_X, WHITE_ROW, true);
  program::release(D4_X, WHITE_ROW);
  EXPECT_TRUE(midi().empty());
  running().midiOut.stop();
}

TEST_F(Mouse, RecordModeWritesPlayedKeysAtTheCursor) {
  program::command(CMD_MODE_RECORD);
  program::command(CMD_QUARTER);
  ASSERT_EQ(running().mainView.recordCursor(), 0);
  for (int x : {C4_X, D4_X, E4_X}) program::click(x, WHITE_ROW);
  ASSERT_EQ(running().noteSequence.userCount(), 3);
  const uint8_t pitches[3] = {60, 62, 64};
  for (int i = 0; i < 3; ++i) {
    // Each quarter note is 16 units long and moves the cursor by as much, so the notes start at 0,
    // 16 and 32 and the cursor ends at 48.
    EXPECT_EQ(running().noteSequence.userNotes[size_t(i)], (NoteEvent{uint16_t(16 * i), 16, pitches[i], 0}));
  }
  EXPECT_EQ(running().mainView.recordCursor(), 48);

  forget();
  program::click(C_SHARP_4_X, BLACK_ROW);  // black keys give no sound in Record mode
  EXPECT_TRUE(midi().empty());
  EXPECT_EQ(running().noteSequence.userCount(), 3);
}

TEST_F(Mouse, RecordModeStopsWritingAtTheEndOfTheStaff) {
  program::command(CMD_MODE_RECORD);
  program::command(CMD_QUARTER);
  // 304 is the last quarter slot: 304 + 16 = 320, the end of the staff. The next key still sounds
  // but finds no room to be written.
  forceView().recordCursor() = 304;
  program::click(C4_X, WHITE_ROW);
  ASSERT_EQ(running().noteSequence.userCount(), 1);
  EXPECT_EQ(running().noteSequence.userNotes[0], (NoteEvent{304, 16, 60, 0}));
  EXPECT_EQ(running().mainView.recordCursor(), 320);

  forget();
  program::click(D4_X, WHITE_ROW);
  EXPECT_EQ(midi(), (Midi{noteOn(62), noteOff(62)}));
  EXPECT_EQ(running().noteSequence.userCount(), 1);
}

TEST_F(Mouse, RecordModeStaffClickMovesTheCursorOnly) {
  program::command(CMD_MODE_RECORD);
  program::command(CMD_HALF);
  // x 272 is time 96, the fourth half-note slot (3 * 32).
  program::click(80 + 2 * 96, 148);
  EXPECT_EQ(running().mainView.recordCursor(), 96);
  EXPECT_EQ(running().noteSequence.userCount(), 0);
}

TEST_F(Mouse, StaffClickWritesOnceAndTheEraserRemoves) {
  // x 300 snaps to the whole-note slot at 336, time (336 - 80) / 2 = 128, and y 148 is the row of
  // E4. The second click finds the same note there and adds nothing.
  program::click(300, 148);
  program::click(300, 148);
  ASSERT_EQ(running().noteSequence.userCount(), 1);
  EXPECT_EQ(running().noteSequence.userNotes[0], (NoteEvent{128, 64, 64, 0}));
  EXPECT_TRUE(invalidated({20, 78, 740, 208}));

  ASSERT_TRUE(running().noteSequence.addNote(NoteEvent{64, 64, 64, 0}));
  program::command(CMD_ERASER);
  program::click(80 + 2 * 64, 148);  // the quarter slot of time 64, on the row of E4
  ASSERT_EQ(running().noteSequence.userCount(), 1);
  EXPECT_EQ(running().noteSequence.userNotes[0].time, 128);
  program::click(80 + 2 * 80, 148);  // nothing there
  EXPECT_EQ(running().noteSequence.userCount(), 1);
}

TEST_F(Mouse, GameModeJudgesPressesOnlyWhileItRuns) {
  program::command(CMD_MODE_GAME);
  // The note is put in place directly, with scroll position 0 so that it is the one a press is
  // judged against.
  running().noteSequence.userNotes[0] = NoteEvent{0, 32, 60, 0};
  running().noteSequence.userCount_ = 1;
  running().noteSequence.scrollPosition = 0;

  forget();
  program::click(C4_X, WHITE_ROW);  // phase Ready: only sounds
  EXPECT_EQ(midi(), (Midi{noteOn(60), noteOff(60)}));
  EXPECT_EQ(running().appState.score(), 0);
  EXPECT_FALSE(invalidated(STATUS_LINE));

  forceState().phase() = Phase::Playing;
  program::click(C4_X, WHITE_ROW);
  EXPECT_EQ(running().appState.phase(), Phase::Good);
  EXPECT_EQ(running().appState.score(), 100);
  EXPECT_TRUE(invalidated(STATUS_LINE));

  forget();
  // The phase is still Good from the last answer, and the press is judged all the same.
  program::click(D4_X, WHITE_ROW);
  EXPECT_EQ(running().appState.phase(), Phase::Bad);
  EXPECT_EQ(running().appState.missed(), 1);
  EXPECT_TRUE(invalidated(STATUS_LINE));

  running().noteSequence.userNotes[0].pitch = 0;  // a rest
  forget();
  program::click(D4_X, WHITE_ROW);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_FALSE(invalidated(STATUS_LINE));

  // Sliding onto a key sounds it but answers nothing.
  running().noteSequence.userNotes[0].pitch = 64;
  program::press(C4_X, WHITE_ROW);
  // The press on C4 is itself judged against pitch 64, so the phase is set back before the slide.
  // E4 would be the right answer, so an unchanged phase shows that sliding is not judged.
  forceState().phase() = Phase::Playing;
  program::move(E4_X, WHITE_ROW, true);
  program::release(E4_X, WHITE_ROW);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
}

TEST_F(Mouse, TheGhostNoteFollowsThePointerOnlyWhereNotesAreWritten) {
  program::move(300, 148);
  EXPECT_TRUE(running().mainView.ghostShown());
  EXPECT_EQ(running().mainView.dragState(), GhostNote);
  // y 230 is below the staff, whose bottom is at 208.
  program::move(300, 230);
  EXPECT_FALSE(running().mainView.ghostShown());
  EXPECT_EQ(running().mainView.dragState(), None);

  program::command(CMD_ERASER);
  program::move(300, 148);
  EXPECT_FALSE(running().mainView.ghostShown());

  for (int32_t mode : {CMD_MODE_RECORD, CMD_MODE_GAME}) {
    program::command(CMD_MODE_KEYBOARD);
    program::command(mode);
    program::move(200, 130);
    program::move(400, 150);
    EXPECT_FALSE(running().mainView.ghostShown()) << mode;
  }
}

TEST_F(Mouse, RollerStepsTheInstrumentRoundTheTable) {
  // Index 3 is the last instrument, so one step up wraps to 0 and one step down from there wraps
  // back to 3. The press only changes the roller's picture; the step and its program change come
  // with the release.
  running().appState.setInstrument(3);
  forget();
  program::press(ROLLER_X, ROLLER_UP_Y);
  EXPECT_TRUE(rollerShows(buffer(), 0, 19));
  program::release(ROLLER_X, ROLLER_UP_Y);
  EXPECT_EQ(running().appState.instrumentIndex(), 0);
  EXPECT_EQ(midi(), (Midi{programChange(0)}));
  EXPECT_TRUE(rollerShows(buffer(), 0, 0));
  EXPECT_TRUE(invalidated(STATUS_LINE));

  program::press(ROLLER_X, ROLLER_DOWN_Y);
  EXPECT_TRUE(rollerShows(buffer(), 19, 38));
  program::release(ROLLER_X, ROLLER_DOWN_Y);
  EXPECT_EQ(running().appState.instrumentIndex(), 3);
  EXPECT_EQ(midi(), (Midi{programChange(0), programChange(127)}));
}

TEST_F(Mouse, LeavingThePressedHalfCancelsTheRollerPress) {
  program::press(ROLLER_X, ROLLER_UP_Y);
  program::move(ROLLER_X, ROLLER_DOWN_Y, true);
  EXPECT_TRUE(rollerShows(buffer(), 0, 0));
  // Returning to the half first pressed does not revive the press, so the release steps nothing.
  program::move(ROLLER_X, ROLLER_UP_Y, true);
  EXPECT_TRUE(rollerShows(buffer(), 0, 0));
  program::release(ROLLER_X, ROLLER_UP_Y);
  EXPECT_EQ(running().appState.instrumentIndex(), 0);
  EXPECT_TRUE(midi().empty());
}

TEST_F(Mouse, TheRollersMiddleRowPressesTheLowerHalfButStepsNothing) {
  program::press(ROLLER_X, 262);
  EXPECT_EQ(running().mainView.dragState(), RollerDown);
  EXPECT_TRUE(rollerShows(buffer(), 19, 38));
  program::release(ROLLER_X, 262);
  EXPECT_EQ(running().appState.instrumentIndex(), 0);
  EXPECT_TRUE(rollerShows(buffer(), 0, 0));

  program::press(ROLLER_X, 262);
  // A move counts the middle row as outside the lower half, so even staying in place cancels the
  // press. The later release at 270, well inside that half, then has nothing to act on.
  program::move(ROLLER_X, 262, true);
  EXPECT_EQ(running().mainView.dragState(), None);
  EXPECT_TRUE(rollerShows(buffer(), 0, 0));
  program::release(ROLLER_X, 270);
  EXPECT_EQ(running().appState.instrumentIndex(), 0);
  EXPECT_TRUE(midi().empty());
}

TEST_F(Mouse, RollerInHearingModeClearsTheStaffEvenAtTheTopLevel) {
  program::command(CMD_MODE_HEARING);
  running().appState.setHearingLevel(5);
  ASSERT_TRUE(running().noteSequence.addNote(NoteEvent{0, 32, 60, 0}));
  forget();
  program::click(ROLLER_X, ROLLER_UP_Y);
  // Level 5 is the top, so the level stays, yet the notes are cleared and the staff is redrawn.
  EXPECT_EQ(running().appState.hearingLevel(), 5);
  EXPECT_EQ(running().noteSequence.userCount(), 0);
  EXPECT_TRUE(invalidated({20, 78, 740, 208}));

  program::click(ROLLER_X, ROLLER_DOWN_Y);
  EXPECT_EQ(running().appState.hearingLevel(), 4);
}

TEST_F(Mouse, RollerStepsNothingInRecordMode) {
  program::command(CMD_MODE_RECORD);
  forget();
  program::click(ROLLER_X, ROLLER_UP_Y);
  EXPECT_EQ(running().appState.instrumentIndex(), 0);
  EXPECT_TRUE(midi().empty());
  // The status line is redrawn although the instrument stays the same.
  EXPECT_TRUE(invalidated(STATUS_LINE));
}

TEST_F(Mouse, DraggingTheKnobSetsTheVolumeOnRelease) {
  ASSERT_EQ(running().mainView.knobTop(), 376);
  program::press(758, 380);
  EXPECT_EQ(running().mainView.dragState(), VolumeKnob);
  program::move(758, 365, true);
  program::move(758, 350, true);
  // The knob was gripped 4 pixels below its top, and 350 - 4 = 346. Volume is the distance from
  // the lowest position: 426 - 346 = 80.
  EXPECT_EQ(running().mainView.knobTop(), 346);
  EXPECT_TRUE(sameBlock(buffer(), 754, 346, bitmap("IDB_KNOB"), 0, 0, 12, 10));
  EXPECT_TRUE(midi().empty());  // no volume while the drag goes on
  program::release(758, 350);
  EXPECT_EQ(running().midiOut.volume(), 80);
  EXPECT_EQ(midi(), (Midi{channelVolume(80)}));
}

TEST_F(Mouse, DraggingTheKnobOffTheSliderEndsTheDrag) {
  program::press(758, 380);
  // y 300 is above the slider, so the knob stops at its upper limit of 326 and the volume is sent
  // at once, without waiting for the release. The later move and release belong to no drag and
  // change nothing.
  program::move(758, 300, true);
  EXPECT_EQ(running().mainView.knobTop(), 326);
  EXPECT_EQ(running().mainView.dragState(), None);
  EXPECT_EQ(midi(), (Midi{channelVolume(100)}));
  program::move(758, 400, true);
  program::release(758, 400);
  EXPECT_EQ(running().mainView.knobTop(), 326);
  EXPECT_EQ(running().midiOut.volume(), 100);
  EXPECT_EQ(midi().size(), 1u);
}

TEST_F(Mouse, AKnobFlickAboveTheWindowGivesFullVolume) {
  // y above the window arrives as an unsigned 16-bit value.
  program::press(758, 380);
  // Read as unsigned, -20 would be 65516, far below the slider, and the knob would go to the
  // bottom instead of the top.
  program::move(758, -20, true);
  EXPECT_EQ(running().mainView.knobTop(), 326);
  EXPECT_EQ(midi(), (Midi{channelVolume(100)}));

  program::release(758, -20);
  program::press(758, 330);
  // No move comes before this release, so the release itself has to handle the negative y.
  program::release(758, -40);
  EXPECT_EQ(running().mainView.knobTop(), 326);
  EXPECT_EQ(running().midiOut.volume(), 100);
}

// The edges are excluded: x 755 to 763 and y 377 to 385 grab the knob. The picture is 12 pixels
// wide, so x 765 is on it and still does not grab.
TEST_F(Mouse, TheKnobAnswersInsideItsOpenSquare) {
  struct Case {
    int x, y;
    bool grabs;
  };
  // The knob's top is at 376.
  for (const Case& c : std::vector<Case>{{755, 377, true}, {763, 385, true}, {754, 380, false}, {764, 380, false},
                                         {765, 380, false}, {758, 376, false}, {758, 386, false}}) {
    program::press(c.x, c.y);
    EXPECT_EQ(running().mainView.dragState() == VolumeKnob, c.grabs) << c.x << ", " << c.y;
    program::release(c.x, c.y);
    // A press and release at one point must not shift the knob, which also lets each case start
    // from the same position.
    EXPECT_EQ(running().mainView.knobTop(), 376);
  }
}

}  // namespace
