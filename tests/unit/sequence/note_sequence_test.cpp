// The notes on the staff: their order, the duplicate rule, the capacity,
// removal, the undo history and the mini-game's view of the stream.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/program.h"

namespace {

// Every test starts from a restarted program, so the staff, the undo history and the scroll
// position do not carry over from the test before.
struct Notes : ::testing::Test {
  void SetUp() override { program::restart(); }

  // Copies the used part of the user area, in slot order. Being a copy, it can be held as a
  // snapshot and compared after later changes.
  static std::vector<NoteEvent> userNotes() {
    return {running().noteSequence.userNotes.begin(), running().noteSequence.userNotes.begin() + running().noteSequence.userCount()};
  }
};

// The order is by time, and by arrival among equal times. 62 at time 32 slips in before 64, 67 at
// 32 lands after 62, and 55 at 0 lands after 60 although it is lower and came last. Length and
// pitch play no part.
TEST_F(Notes, ANoteGoesAfterEveryNoteAtItsTime) {
  ASSERT_TRUE(running().noteSequence.addNote({0, 32, 60, 0}));
  ASSERT_TRUE(running().noteSequence.addNote({64, 32, 64, 0}));
  ASSERT_TRUE(running().noteSequence.addNote({32, 32, 62, 0}));
  ASSERT_TRUE(running().noteSequence.addNote({32, 16, 67, 0}));
  ASSERT_TRUE(running().noteSequence.addNote({0, 64, 55, 0}));
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{
                             {0, 32, 60, 0}, {0, 64, 55, 0}, {32, 32, 62, 0}, {32, 16, 67, 0}, {64, 32, 64, 0}}));
}

// Time, pitch and accidentals together make a note's identity here. The cases build on one
// another: each is tried against the notes the earlier rows added, so their order matters.
TEST_F(Notes, DuplicatesAreRefusedWhateverTheirLengthButChordsAreNot) {
  struct Case {
    NoteEvent note;
    bool added;
  };
  const Case cases[] = {
      {{32, 32, 60, 0}, true},
      {{32, 32, 60, 0}, false},  // the same note again
      {{32, 64, 60, 0}, false},  // another length does not make it another note
      {{32, 32, 64, 0}, true},   // a chord
      {{32, 32, 60, 1}, true},   // the same key with an accidental is another note
      {{0, 32, 60, 0}, true},    // the same pitch at another time
  };
  for (const Case& c : cases) {
    const int before = running().noteSequence.userCount();
    EXPECT_EQ(running().noteSequence.addNote(c.note), c.added) << c.note.time << "/" << int(c.note.pitch);
    // A refused note must leave the count alone, not merely return false.
    EXPECT_EQ(running().noteSequence.userCount(), before + (c.added ? 1 : 0));
  }
}

TEST_F(Notes, TheAreaHoldsSixtyFourNotesWhateverTheirTimes) {
  // Pitches 20 to 83 are all different, so the duplicate rule refuses none of these notes although
  // they share time 0.
  for (int i = 0; i < NOTE_CAPACITY; ++i) ASSERT_TRUE(running().noteSequence.addNote({0, 16, uint8_t(20 + i), 0})) << i;
  const auto full = userNotes();
  // Neither note is a duplicate: one has a new time, the other a pitch below the 20 to 83 in use.
  // Only the full area can refuse them, and the contents must stay as they were.
  EXPECT_FALSE(running().noteSequence.addNote({100, 16, 60, 0}));
  EXPECT_FALSE(running().noteSequence.addNote({0, 16, 10, 0}));
  EXPECT_EQ(userNotes(), full);
}

// Removal is looser than the duplicate rule: addNote tells 62 from 62 with a sharp, removeNote
// does not. With both at one time, the slot order decides which goes.
TEST_F(Notes, RemovalFindsTheFirstNoteOfThatTimeAndPitchWhateverItsLength) {
  ASSERT_TRUE(running().noteSequence.addNote({0, 32, 60, 0}));
  ASSERT_TRUE(running().noteSequence.addNote({32, 64, 62, 0}));
  ASSERT_TRUE(running().noteSequence.addNote({32, 32, 62, 1}));
  ASSERT_TRUE(running().noteSequence.addNote({64, 32, 64, 0}));

  // Time 32 and pitch 64 are both on the staff, but not in the same note.
  EXPECT_FALSE(running().noteSequence.removeNote({32, 16, 64, 0}));  // no such time and pitch
  EXPECT_EQ(running().noteSequence.userCount(), 4);
  // Neither length nor accidentals are compared: the first of the two goes.
  EXPECT_TRUE(running().noteSequence.removeNote({32, 16, 62, 1}));
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{{0, 32, 60, 0}, {32, 32, 62, 1}, {64, 32, 64, 0}}));
  EXPECT_TRUE(running().noteSequence.removeNote({64, 32, 64, 0}));
  EXPECT_TRUE(running().noteSequence.removeNote({0, 32, 60, 0}));
  // What is left is the note with accidentals 1; a request with 0 still finds it.
  EXPECT_TRUE(running().noteSequence.removeNote({32, 32, 62, 0}));
  EXPECT_FALSE(running().noteSequence.removeNote({32, 32, 62, 0}));
  EXPECT_EQ(running().noteSequence.userCount(), 0);
}

// The history is three notes deep. After four additions the undos take d, c and b; a has dropped
// out of the history, so it stays on the staff and further calls return false.
TEST_F(Notes, UndoTakesBackTheLastThreeNotesOnly) {
  const NoteEvent a{0, 32, 60, 0}, b{32, 32, 62, 0}, c{64, 32, 64, 0}, d{96, 32, 65, 0};
  for (const NoteEvent& n : {a, b, c, d}) ASSERT_TRUE(running().noteSequence.addNote(n));
  const std::vector<std::vector<NoteEvent>> afterEachUndo = {{a, b, c}, {a, b}, {a}};
  for (const auto& expected : afterEachUndo) {
    EXPECT_TRUE(running().noteSequence.undo());
    EXPECT_EQ(userNotes(), expected);
  }
  EXPECT_FALSE(running().noteSequence.undo());
  EXPECT_FALSE(running().noteSequence.undo());
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{a}));
}

// The history follows the order of adding, not of time: a is its newest entry although it stands
// before b. Erasing a leaves that entry in place, so undo looks for a note that is gone, fails,
// and does not fall through to b. Adding c puts a fresh entry on top, and undo works again.
TEST_F(Notes, UndoOfAnErasedNoteFailsUntilANewNoteIsAdded) {
  const NoteEvent a{0, 32, 60, 0}, b{32, 32, 62, 0}, c{64, 32, 64, 0};
  ASSERT_TRUE(running().noteSequence.addNote(b));
  ASSERT_TRUE(running().noteSequence.addNote(a));
  ASSERT_TRUE(running().noteSequence.removeNote(a));
  EXPECT_FALSE(running().noteSequence.undo());
  EXPECT_FALSE(running().noteSequence.undo());  // the history was kept: b is not reached
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{b}));

  ASSERT_TRUE(running().noteSequence.addNote(c));
  EXPECT_TRUE(running().noteSequence.undo());
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{b}));
}

TEST_F(Notes, UndoRemovesTheFirstNoteOfItsTimeAndPitch) {
  // The history keeps time and pitch; removal does not look at accidentals,
  // so undo takes the first note of that time and pitch.
  ASSERT_TRUE(running().noteSequence.addNote({0, 32, 60, 0}));
  ASSERT_TRUE(running().noteSequence.addNote({0, 32, 60, 2}));
  EXPECT_TRUE(running().noteSequence.undo());
  // The note added last survives: the plain 60 comes first in slot order and is the one removed.
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{{0, 32, 60, 2}}));
}

TEST_F(Notes, ClearEmptiesTheAreaAndTheHistory) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(running().noteSequence.addNote({uint16_t(32 * i), 32, 60, 0}));
  // A position other than 0, so that the reset by clear can be seen.
  running().noteSequence.scrollPosition = 12;
  running().noteSequence.clear();
  EXPECT_EQ(running().noteSequence.userCount(), 0);
  EXPECT_EQ(running().noteSequence.scrollPosition, 0);
  EXPECT_FALSE(running().noteSequence.undo());
  // The slots themselves are blanked, not just the count; the game's staff reads slots without
  // regard to the count.
  for (const NoteEvent& slot : running().noteSequence.userNotes) EXPECT_EQ(slot, NoteEvent{});
}

TEST_F(Notes, ClearLeavesTheQuestionAndTheCompiledList) {
  running().noteSequence.generateQuestion(2);
  const auto question = running().noteSequence.questionNotes;
  // Compiled before clear, so there is a list that clear could have dropped.
  ASSERT_TRUE(running().noteSequence.compile(Question));
  running().noteSequence.clear();
  EXPECT_EQ(running().noteSequence.questionCount, 5);
  EXPECT_EQ(running().noteSequence.questionNotes, question);
  EXPECT_NE(running().noteSequence.compiledList(), nullptr);
}

TEST_F(Notes, OutsideTheGameTheStaffShowsTheUserNotesAsTheyAre) {
  ASSERT_TRUE(running().noteSequence.addNote({16, 16, 60, 1}));
  ASSERT_TRUE(running().noteSequence.addNote({48, 64, 62, 0}));
  for (Mode mode : {Mode::Keyboard, Mode::Record, Mode::Hearing}) {
    forceState().mode() = mode;
    NoteEvent shown{};
    // The index is a slot of the user area: slot 1 comes back with its own time 48, and index 2
    // equals the count, so there is nothing to show.
    ASSERT_TRUE(running().noteSequence.noteForDisplay(1, shown));
    EXPECT_EQ(shown, (NoteEvent{48, 64, 62, 0})) << mode;
    EXPECT_FALSE(running().noteSequence.noteForDisplay(2, shown)) << mode;
  }
}

TEST_F(Notes, TheGameShowsTenSlotsFromTheJudgePositionWrappingAtTheEnd) {
  forceState().mode() = Mode::Game;
  running().noteSequence.generateGameStream();
  running().noteSequence.userNotes[1] = {32, 16, 77, 1};  // something to recognise
  running().noteSequence.scrollPosition = 60;
  NoteEvent shown{};
  // Display index 5 reads slot (60 + 5) % 64 = 1. Its stored time 32 is replaced by 5 * 32 = 160,
  // the place on the visible staff; length, pitch and accidentals pass through.
  ASSERT_TRUE(running().noteSequence.noteForDisplay(5, shown));
  EXPECT_EQ(shown, (NoteEvent{160, 16, 77, 1}));
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(running().noteSequence.noteForDisplay(i, shown));
    NoteEvent expected = running().noteSequence.userNotes[size_t((60 + i) % 64)];
    expected.time = uint16_t(32 * i);
    EXPECT_EQ(shown, expected) << i;
  }
}

TEST_F(Notes, AnEmptyGameStaffShowsRests) {
  forceState().mode() = Mode::Game;
  running().noteSequence.scrollPosition = 63;
  for (int i = 0; i < 10; ++i) {
    // Filled with ones, so a call that returned true without writing the note would be noticed.
    NoteEvent shown{1, 1, 1, 1};
    // With no user notes at all the call still succeeds, unlike in the other modes, where an index
    // at the count gives false.
    ASSERT_TRUE(running().noteSequence.noteForDisplay(i, shown));
    EXPECT_EQ(shown, (NoteEvent{uint16_t(32 * i), 0, 0, 0})) << i;
  }
}

TEST_F(Notes, TheScrollWrapsFromTheLastSlotToTheFirst) {
  running().noteSequence.scrollPosition = 62;
  running().noteSequence.advanceScroll();
  EXPECT_EQ(running().noteSequence.scrollPosition, 63);
  running().noteSequence.advanceScroll();
  EXPECT_EQ(running().noteSequence.scrollPosition, 0);
}

TEST_F(Notes, AKeyIsJudgedAgainstTheNoteAtTheJudgePosition) {
  running().noteSequence.generateGameStream();
  // Slot 7 lies among the fifty sounding notes, and 224 = 7 * 32 keeps the time the stream gives
  // that slot. The sharp is there to show that judgeKey compares the written pitch, where
  // judgeSoundingKey compares the sounding one.
  running().noteSequence.userNotes[7] = {224, 32, 64, 1};
  struct Case {
    int32_t position;
    uint8_t key;
    int32_t judgement;
  };
  const Case cases[] = {
      {7, 64, Hit},   // only the pitch is compared, not the accidentals
      {7, 65, Miss},
      {7, 0, Miss},
      {0, 0, Rest},   // a rest is never a miss, whatever the key
      {0, 60, Rest},
      {60, 64, Rest},
  };
  // Slots 0 and 60 belong to the rests before and after the notes, so the generated melody does
  // not affect these judgements.
  for (const Case& c : cases) {
    running().noteSequence.scrollPosition = c.position;
    EXPECT_EQ(running().noteSequence.judgeKey(c.key), c.judgement) << c.position << "/" << int(c.key);
  }
}

}  // namespace
