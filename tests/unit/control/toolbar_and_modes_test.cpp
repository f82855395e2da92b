// The mode and note-length state machine as the toolbar shows it.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/support/program.h"

namespace {

using States = std::map<int, uint8_t>;

// Drives the program with toolbar commands and direct setter calls, then compares the mode, phase,
// note length and recorded button states with fixed expectations. The tests begin with
// program::start, act through program::command or the setters, and read the outcome from running()
// and program::log(). In a button state, bit 4 means enabled and bit 1 checked, so 5 is enabled
// and checked, 4 enabled, and 16 greyed. The recorded states are also what the toolbar reads back,
// so a test can write them to set up a situation. Where a phase, counter or cursor is hard to
// reach by commands, forceState and forceView put it in place first.
States buttonStates(const std::vector<int>& ids) {
  States states;
  for (int id : ids) states[id] = program::log().toolbarStates[id];
  return states;
}

const std::vector<int> MODE_BUTTONS = {CMD_MODE_KEYBOARD, CMD_MODE_RECORD, CMD_MODE_HEARING, CMD_MODE_GAME};
// The eraser belongs to this group because it is a NoteLength value like the others: choosing it
// takes the check mark from the length chosen before.
const std::vector<int> LENGTH_BUTTONS = {CMD_WHOLE, CMD_HALF, CMD_QUARTER, CMD_ERASER};
// These are not a radio group: in this file's tests their states are expected to be 4 or 16,
// without a check mark.
const std::vector<int> TRANSPORT_BUTTONS = {CMD_PLAY, CMD_STOP, CMD_CHECK};

// Fixes the baseline the other tests build on. Keyboard and Whole hold the check marks, and Stop
// and Check are greyed because nothing is playing or waiting for an answer.
TEST(ProgramStart, ButtonsAndStateAsTheUserFirstSeesThem) {
  program::start();
  EXPECT_EQ(running().appState.mode(), Mode::Keyboard);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(running().appState.noteLength(), NoteLength::Whole);
  EXPECT_EQ(running().appState.instrumentIndex(), 0);
  EXPECT_EQ(buttonStates(MODE_BUTTONS), (States{{CMD_MODE_KEYBOARD, 5}, {CMD_MODE_RECORD, 4}, {CMD_MODE_HEARING, 4}, {CMD_MODE_GAME, 4}}));
  EXPECT_EQ(buttonStates(LENGTH_BUTTONS), (States{{CMD_WHOLE, 5}, {CMD_HALF, 4}, {CMD_QUARTER, 4}, {CMD_ERASER, 4}}));
  EXPECT_EQ(buttonStates(TRANSPORT_BUTTONS), (States{{CMD_PLAY, 4}, {CMD_STOP, 16}, {CMD_CHECK, 16}}));
  for (int id : {CMD_NEW, CMD_UNDO, CMD_HELP, CMD_EXIT}) EXPECT_EQ(program::log().toolbarStates[id], 4) << id;
}

// One row of the table: the commands to send and the full outcome. Both radio groups are given
// whole, so a second check mark left behind fails the row just as a missing one does.
struct ModeCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::vector<int> commands;  // sent in order after start-up
  Mode mode;
  NoteLength noteLength;
  States modeButtons;
  States lengthButtons;
};

class ModeCommands : public ::testing::TestWithParam<ModeCase> {};

// The transport buttons and the phase are the same for all rows, because no row sends Play and a
// mode change alone leaves the program Ready.
TEST_P(ModeCommands, LeaveStateAndButtonsAsTheToolbarTableSays) {
  const ModeCase& c = GetParam();
  program::start();
  for (int id : c.commands) program::command(id);
  EXPECT_EQ(running().appState.mode(), c.mode);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(running().appState.noteLength(), c.noteLength);
  EXPECT_EQ(buttonStates(MODE_BUTTONS), c.modeButtons);
  EXPECT_EQ(buttonStates(LENGTH_BUTTONS), c.lengthButtons);
  EXPECT_EQ(buttonStates(TRANSPORT_BUTTONS), (States{{CMD_PLAY, 4}, {CMD_STOP, 16}, {CMD_CHECK, 16}}));
}

const States KEYBOARD_CHECKED{{CMD_MODE_KEYBOARD, 5}, {CMD_MODE_RECORD, 4}, {CMD_MODE_HEARING, 4}, {CMD_MODE_GAME, 4}};
const States RECORD_CHECKED{{CMD_MODE_KEYBOARD, 4}, {CMD_MODE_RECORD, 5}, {CMD_MODE_HEARING, 4}, {CMD_MODE_GAME, 4}};
const States HEARING_CHECKED{{CMD_MODE_KEYBOARD, 4}, {CMD_MODE_RECORD, 4}, {CMD_MODE_HEARING, 5}, {CMD_MODE_GAME, 4}};
const States GAME_CHECKED{{CMD_MODE_KEYBOARD, 4}, {CMD_MODE_RECORD, 4}, {CMD_MODE_HEARING, 4}, {CMD_MODE_GAME, 5}};
const States WHOLE_OF_FOUR{{CMD_WHOLE, 5}, {CMD_HALF, 4}, {CMD_QUARTER, 4}, {CMD_ERASER, 4}};
// Hearing and Game accept only half notes, so Whole and Quarter are greyed, while the eraser stays
// available for removing notes.
const States HALF_ONLY{{CMD_WHOLE, 16}, {CMD_HALF, 5}, {CMD_QUARTER, 16}, {CMD_ERASER, 4}};

// Hearing and Game force Half. Going back to Keyboard or Record brings back Whole and enables the
// greyed lengths again. The last row keeps Quarter, which shows that choosing the current mode
// does nothing: an accepted change would have put Whole there, as in the row above it.
INSTANTIATE_TEST_SUITE_P(
    Table, ModeCommands,
    ::testing::Values(
        ModeCase{"record", {CMD_MODE_RECORD}, Mode::Record, NoteLength::Whole, RECORD_CHECKED, WHOLE_OF_FOUR},
        ModeCase{"hearing", {CMD_MODE_HEARING}, Mode::Hearing, NoteLength::Half, HEARING_CHECKED, HALF_ONLY},
        ModeCase{"game", {CMD_MODE_GAME}, Mode::Game, NoteLength::Half, GAME_CHECKED, HALF_ONLY},
        ModeCase{"hearing_then_keyboard", {CMD_MODE_HEARING, CMD_MODE_KEYBOARD}, Mode::Keyboard, NoteLength::Whole, KEYBOARD_CHECKED,
                 WHOLE_OF_FOUR},
        ModeCase{"game_then_record", {CMD_MODE_GAME, CMD_MODE_RECORD}, Mode::Record, NoteLength::Whole, RECORD_CHECKED, WHOLE_OF_FOUR},
        ModeCase{"quarter", {CMD_QUARTER}, Mode::Keyboard, NoteLength::Quarter, KEYBOARD_CHECKED,
                 (States{{CMD_WHOLE, 4}, {CMD_HALF, 4}, {CMD_QUARTER, 5}, {CMD_ERASER, 4}})},
        ModeCase{"half_then_eraser", {CMD_HALF, CMD_ERASER}, Mode::Keyboard, NoteLength::Eraser, KEYBOARD_CHECKED,
                 (States{{CMD_WHOLE, 4}, {CMD_HALF, 4}, {CMD_QUARTER, 4}, {CMD_ERASER, 5}})},
        // In Hearing the eraser takes the check mark from the half button.
        ModeCase{"hearing_eraser", {CMD_MODE_HEARING, CMD_ERASER}, Mode::Hearing, NoteLength::Eraser, HEARING_CHECKED,
                 (States{{CMD_WHOLE, 16}, {CMD_HALF, 4}, {CMD_QUARTER, 16}, {CMD_ERASER, 5}})},
        // The eraser chosen before a mode change stays checked with Whole: the
        // group had one checked member, the eraser, and Whole takes it over.
        ModeCase{"eraser_then_record", {CMD_ERASER, CMD_MODE_RECORD}, Mode::Record, NoteLength::Whole, RECORD_CHECKED, WHOLE_OF_FOUR},
        ModeCase{"same_mode_refused", {CMD_QUARTER, CMD_MODE_KEYBOARD}, Mode::Keyboard, NoteLength::Quarter, KEYBOARD_CHECKED,
                 (States{{CMD_WHOLE, 4}, {CMD_HALF, 4}, {CMD_QUARTER, 5}, {CMD_ERASER, 4}})}),
    [](const auto& info) { return std::string(info.param.name); });

// The phase is forced, so no melody is needed to make the program look busy. The refusal must come
// before any button is touched, hence the comparison with a copy of all the states.
TEST(ModeChange, RefusedWhilePlayingChangesNothing) {
  program::start();
  forceState().phase() = Phase::Playing;
  const auto before = program::log().toolbarStates;
  program::log().invalidated.clear();
  program::command(CMD_MODE_HEARING);
  EXPECT_EQ(running().appState.mode(), Mode::Keyboard);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_EQ(running().appState.noteLength(), NoteLength::Whole);
  EXPECT_EQ(program::log().toolbarStates, before);
}

// Calls setMode directly to see its return value. The note is the witness that the refusal comes
// before any clearing.
TEST(ModeChange, SameModeNeitherRedrawsNorClears) {
  program::start();
  running().noteSequence.addNote({0, 64, 60, 0});
  program::log().invalidated.clear();
  EXPECT_FALSE(running().appState.setMode(Mode::Keyboard));
  EXPECT_TRUE(program::log().invalidated.empty());
  EXPECT_EQ(running().noteSequence.userCount(), 1);
}

// Unlike Playing, the Input phase does not block a mode change: the unanswered question is dropped
// and the phase returns to Ready. Counter and score are left as they were, here 4 and 30.
TEST(ModeChange, InputPhaseIsAbandonedKeepingCounterAndScore) {
  program::start();
  program::command(CMD_MODE_HEARING);
  forceState().phase() = Phase::Input;
  forceState().counter() = 4;
  forceState().score() = 30;
  program::command(CMD_MODE_KEYBOARD);
  EXPECT_EQ(running().appState.mode(), Mode::Keyboard);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(running().appState.counter(), 4);
  EXPECT_EQ(running().appState.score(), 30);
}

TEST(ModeChange, NotesSurviveOnlyBetweenKeyboardAndRecord) {
  struct Case {
    std::vector<int> commands;
    int expectedNotes;
  };
  // Record and back keeps the note, while one step into Hearing or Game empties the staff.
  const Case cases[] = {
      {{CMD_MODE_RECORD}, 1},
      {{CMD_MODE_RECORD, CMD_MODE_KEYBOARD}, 1},
      {{CMD_MODE_HEARING}, 0},
      {{CMD_MODE_GAME}, 0},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh start, since the one before it may have left the program in another
    // mode.
    program::start();
    running().noteSequence.addNote({0, 64, 60, 0});
    for (int id : c.commands) program::command(id);
    EXPECT_EQ(running().noteSequence.userCount(), c.expectedNotes) << c.commands.size();
  }
}

// Hearing and Game sound with program 0 whatever the instrument, and leaving them sends the chosen
// instrument's program again. The index itself stays 2 throughout.
TEST(ModeChange, ProgramsFollowTheModeAndComeBackToTheInstrument) {
  program::start();
  running().appState.setInstrument(2);
  // Cleared after setInstrument, whose own program change would otherwise come first in the list.
  program::log().midi.clear();
  program::command(CMD_MODE_HEARING);
  program::command(CMD_MODE_KEYBOARD);
  program::command(CMD_MODE_GAME);
  program::command(CMD_MODE_RECORD);
  // The low byte 0xC0 is a program change on the first channel and the next byte is the program:
  // 0x10C0 selects program 16, which belongs to instrument 2.
  EXPECT_EQ(program::log().midi, (std::vector<uint32_t>{0x00C0, 0x10C0, 0x00C0, 0x10C0}));
  EXPECT_EQ(running().appState.instrumentIndex(), 2);
}

// The level is raised to 4 before leaving, so finding 1 on return proves a reset on entry and not
// merely an untouched default.
TEST(ModeChange, EnteringHearingAlwaysStartsAtLevelOne) {
  program::start();
  program::command(CMD_MODE_HEARING);
  running().appState.setHearingLevel(4);
  program::command(CMD_MODE_KEYBOARD);
  program::command(CMD_MODE_HEARING);
  EXPECT_EQ(running().appState.hearingLevel(), 1);
}

TEST(ModeChange, EnteringRecordPutsTheCursorAtZeroUnlessTheEraserIsChosen) {
  program::start();
  // 96 is no multiple of a whole note's 64, so rounding up would give 128. The expected 0 can come
  // only from a reset.
  forceView().recordCursor() = 96;
  program::command(CMD_MODE_RECORD);
  EXPECT_EQ(running().mainView.recordCursor(), 0);

  program::start();
  program::command(CMD_ERASER);
  // Set after the eraser is chosen and before the mode changes, so that what follows is the effect
  // of the mode change alone.
  forceView().recordCursor() = 48;
  program::command(CMD_MODE_RECORD);
  // The cursor stays at 48 with the eraser, then Whole moves it on to 64.
  EXPECT_EQ(running().mainView.recordCursor(), 64);
}

TEST(NoteLength, SameValueIsRefusedAndLeavesTheToolbarAlone) {
  program::start();
  const auto before = program::log().toolbarStates;
  EXPECT_FALSE(running().appState.setNoteLength(NoteLength::Whole));
  EXPECT_EQ(program::log().toolbarStates, before);
  EXPECT_TRUE(running().appState.setNoteLength(NoteLength::Half));
}

// Quarter notes are 16 long, so 48 is a valid quarter position. The eraser has no length to align
// to and leaves it; Whole then rounds it up to the next multiple of 64.
TEST(NoteLength, EraserInRecordLeavesTheCursorWhereItIs) {
  program::start();
  program::command(CMD_MODE_RECORD);
  program::command(CMD_QUARTER);
  forceView().recordCursor() = 48;
  program::command(CMD_ERASER);
  EXPECT_EQ(running().mainView.recordCursor(), 48);
  program::command(CMD_WHOLE);
  EXPECT_EQ(running().mainView.recordCursor(), 64);
}

TEST(Setters, InstrumentAndHearingLevelAreCorrectedIntoRange) {
  struct Case {
    int32_t given, instrument, level;
  };
  // The instrument wraps to the opposite end of 0 to 3 and is not reduced by modulo: 7 gives 0,
  // not 3, and -1 gives 3. The level is clamped to 1 to 5, so 7 gives 5 and -5 gives 1.
  const Case cases[] = {{4, 0, 4}, {-1, 3, 1}, {7, 0, 5}, {-5, 3, 1}, {0, 0, 1}, {6, 0, 5}, {3, 3, 3}};
  program::start();
  for (const Case& c : cases) {
    running().appState.setInstrument(c.given);
    EXPECT_EQ(running().appState.instrumentIndex(), c.instrument) << c.given;
    running().appState.setHearingLevel(c.given);
    EXPECT_EQ(running().appState.hearingLevel(), c.level) << c.given;
  }
}

// The program sent belongs to the corrected index: 4 wraps to instrument 0, so the second message
// is 0x00C0.
TEST(Setters, InstrumentSendsItsProgram) {
  program::start();
  program::log().midi.clear();
  running().appState.setInstrument(3);
  running().appState.setInstrument(4);
  EXPECT_EQ(program::log().midi, (std::vector<uint32_t>{0x7FC0, 0x00C0}));
}

TEST(RadioGroups, MoveTheCheckMarkOrRefuseWhenNoMemberIsChecked) {
  program::start();
  EXPECT_TRUE(running().toolbar.checkModeButton(CMD_MODE_GAME));
  EXPECT_EQ(buttonStates(MODE_BUTTONS), GAME_CHECKED);
  // Checking the member already checked unchecks and checks it again.
  EXPECT_TRUE(running().toolbar.checkModeButton(CMD_MODE_GAME));
  EXPECT_EQ(buttonStates(MODE_BUTTONS), GAME_CHECKED);

  // Builds a group without a checked member, one of them greyed. With no mark to move, the call
  // must return false and leave Record at 4.
  for (int id : MODE_BUTTONS) program::log().toolbarStates[id] = 4;
  program::log().toolbarStates[CMD_MODE_KEYBOARD] = 16;
  EXPECT_FALSE(running().toolbar.checkModeButton(CMD_MODE_RECORD));
  EXPECT_EQ(program::log().toolbarStates[CMD_MODE_RECORD], 4);
}

// A greyed member must not end the search for the checked one. Half goes from 5 to 4, the eraser
// from 4 to 5, and the two greyed buttons keep 16.
TEST(RadioGroups, DisabledMembersArePassedOverInTheScan) {
  program::start();
  program::command(CMD_MODE_HEARING);  // whole and quarter greyed, half checked
  EXPECT_TRUE(running().toolbar.checkNoteLengthButton(CMD_ERASER));
  EXPECT_EQ(buttonStates(LENGTH_BUTTONS), (States{{CMD_WHOLE, 16}, {CMD_HALF, 4}, {CMD_QUARTER, 16}, {CMD_ERASER, 5}}));
}

// Enabling writes a whole new state instead of adding a bit, so 5 becomes 4 and the check mark is
// lost. The flag is compared with 1, so 2 greys the button although it is nonzero.
TEST(Toolbar, EnableButtonClearsTheCheckedBitAndTreatsOnlyOneAsEnabled) {
  program::start();
  program::log().toolbarStates[CMD_PLAY] = 5;
  running().toolbar.enableButton(CMD_PLAY, 1);
  EXPECT_EQ(program::log().toolbarStates[CMD_PLAY], 4);
  running().toolbar.enableButton(CMD_PLAY, 2);
  EXPECT_EQ(program::log().toolbarStates[CMD_PLAY], 16);
}

// 0 is the answer for "no tooltip", given both for source 0 and for an id that belongs to no
// button, such as 12345.
TEST(Toolbar, TooltipStringIdsByButtonAndNoneForBlanksOrStrangers) {
  program::start();
  const std::map<int, int> expected = {
      {CMD_NEW, 1},   {CMD_ERASER, 3},       {CMD_UNDO, 4},         {CMD_WHOLE, 2},        {CMD_HALF, 12},
      {CMD_QUARTER, 13}, {CMD_PLAY, 5},      {CMD_STOP, 6},         {CMD_CHECK, 7},        {CMD_MODE_KEYBOARD, 8},
      {CMD_MODE_RECORD, 14}, {CMD_MODE_HEARING, 9}, {CMD_MODE_GAME, 10}, {CMD_HELP, 15},   {CMD_EXIT, 11},
      {0, 0},         {12345, 0}};
  for (const auto& [source, stringId] : expected) EXPECT_EQ(program::tooltip(source), stringId) << source;
}

}  // namespace
