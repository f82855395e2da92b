// The staff cursor: the ghost note moved by the arrow keys, writing, erasing
// and naming notes where it stands, and gone again without a trace.
#include <string>

#include "base/key_notes.h"
#include "base/translation.h"
#include "tests/unit/staff/staff_fixture.h"

namespace {

using namespace staff_test;

void key(Key k) {
  program::keyDown(k);
  program::keyUp(k);
}

void keys(Key k, int times) {
  for (int i = 0; i < times; ++i) key(k);
}

uint8_t cursorPitch() { return running().mainView.staffCursorPitch(); }
int32_t cursorTime() { return running().mainView.staffCursorPlace().time; }

std::string staffDescription() {
  for (const platform::ViewPart& part : running().mainView.describeParts())
    if (part.role == platform::ViewPartRole::Staff) return part.description;
  return {};
}

struct StaffCursor : StaffTest {};

// Drawn as the ghost note the pointer shows in that place, and taken away
// leaving the staff as it was.
TEST_F(StaffCursor, LooksLikeTheGhostNoteAndLeavesNoTrace) {
  const Image empty = running().mainView.backBuffer();
  program::move(85, 128);  // the pointer's ghost: a whole note B4 at time 0
  const Image withGhost = running().mainView.backBuffer();
  program::move(400, 300);
  ASSERT_EQ(differences(empty, STAFF_RECT), 0);

  key(Key::Right);  // the first arrow shows the cursor where the ghost stood
  EXPECT_TRUE(running().mainView.staffCursorShown());
  EXPECT_EQ(cursorTime(), 0);
  EXPECT_EQ(cursorPitch(), 71);
  EXPECT_EQ(differences(withGhost, STAFF_RECT), 0);

  key(Key::Escape);
  EXPECT_FALSE(running().mainView.staffCursorShown());
  EXPECT_EQ(differences(empty, STAFF_RECT), 0);
}

// On a fresh staff it starts at the staff's start on the middle line, or
// after the notes written, on the row of the last one.
TEST_F(StaffCursor, StartsOnTheMiddleLineOrAfterTheLastNote) {
  key(Key::Left);
  EXPECT_EQ(cursorTime(), 0);
  EXPECT_EQ(cursorPitch(), 71);

  program::restart();
  program::start();
  program::click(300, 148);  // a whole note E4 at time 128
  key(Key::Right);
  EXPECT_EQ(cursorTime(), 192);
  EXPECT_EQ(cursorPitch(), 64);

  // Taken away and brought back to an emptied staff (a new question's), it
  // starts at the start again.
  key(Key::Escape);
  program::command(CMD_NEW);
  key(Key::Right);
  EXPECT_EQ(cursorTime(), 0);
  EXPECT_EQ(cursorPitch(), 71);
}

struct MoveCase {
  const char* name;
  int32_t clefCommand;
  int32_t lengthCommand;
  Key key;
  int times;
  int32_t time;
  uint8_t pitch;
  uint8_t staff;
};

// Each arrow moves a slot or a row and stops at the staff's ends; on the
// grand staff Up and Down go on across middle C.
TEST_F(StaffCursor, MovesBySlotAndRowUpToTheEnds) {
  const MoveCase cases[] = {
      {"three whole slots", CMD_MENU_CLEF_TREBLE, CMD_WHOLE, Key::Right, 3, 192, 71, UpperStaff},
      {"the last whole slot", CMD_MENU_CLEF_TREBLE, CMD_WHOLE, Key::Right, 9, 256, 71, UpperStaff},
      {"the last quarter slot", CMD_MENU_CLEF_TREBLE, CMD_QUARTER, Key::Right, 30, 304, 71, UpperStaff},
      {"the eraser's quarter grid", CMD_MENU_CLEF_TREBLE, CMD_ERASER, Key::Right, 2, 32, 71, UpperStaff},
      {"left of the first slot", CMD_MENU_CLEF_TREBLE, CMD_HALF, Key::Left, 2, 0, 71, UpperStaff},
      {"a third up", CMD_MENU_CLEF_TREBLE, CMD_WHOLE, Key::Up, 2, 0, 74, UpperStaff},
      {"up to C6", CMD_MENU_CLEF_TREBLE, CMD_WHOLE, Key::Up, 12, 0, 84, UpperStaff},
      {"down to C3", CMD_MENU_CLEF_TREBLE, CMD_WHOLE, Key::Down, 30, 0, 48, UpperStaff},
      {"bass clef down to C2", CMD_MENU_CLEF_BASS, CMD_WHOLE, Key::Down, 30, 0, 36, UpperStaff},
      {"bass clef up to E4", CMD_MENU_CLEF_BASS, CMD_WHOLE, Key::Up, 30, 0, 64, UpperStaff},
      {"grand staff to the bass staff's A3", CMD_MENU_CLEF_GRAND, CMD_WHOLE, Key::Down, 8, 0, 57, LowerStaff},
      {"grand staff down to C2", CMD_MENU_CLEF_GRAND, CMD_WHOLE, Key::Down, 40, 0, 36, LowerStaff},
  };
  for (const MoveCase& c : cases) {
    program::restart();
    program::start();
    program::command(c.clefCommand);
    program::command(c.lengthCommand);
    key(Key::Right);  // shown
    keys(c.key, c.times);
    EXPECT_EQ(cursorTime(), c.time) << c.name;
    EXPECT_EQ(cursorPitch(), c.pitch) << c.name;
    EXPECT_EQ(running().mainView.staffCursorPlace().staff, c.staff) << c.name;
    // Where it stands the mark is drawn: the picture differs from the staff without it.
    const ViewLayout& l = running().mainView.layout();
    const Image shown = running().mainView.backBuffer();
    key(Key::Escape);
    EXPECT_GT(differences(shown, Rect{l.staffLeft, l.staffTop, l.staffRight, l.staffBottom}), 20) << c.name;
  }
}

// Enter writes what a click at the cursor writes and moves on; Backspace
// takes it back; the eraser (key 4) and Delete erase where it stands.
TEST_F(StaffCursor, WritesErasesAndUndoesAsTheToolbarDoes) {
  program::command(CMD_HALF);
  key(Key::Right);
  key(Key::Down);  // A4
  key(Key::Return);
  key(Key::Up);  // B4
  key(Key::Return);
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{{0, 32, 69, 0}, {32, 32, 71, 0}}));
  EXPECT_EQ(cursorTime(), 64);
  key(Key::Return);
  key(Key::Backspace);  // Undo takes the newest back
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{{0, 32, 69, 0}, {32, 32, 71, 0}}));

  keys(Key::Left, 2);  // on B4 at 32
  key(Key::Delete);
  EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{{0, 32, 69, 0}}));

  key(Key::Digit4);  // the eraser: the cursor turns red and Enter erases
  EXPECT_EQ(running().appState.noteLength(), NoteLength::Eraser);
  keys(Key::Left, 2);
  key(Key::Down);
  ASSERT_EQ(cursorTime(), 0);
  ASSERT_EQ(cursorPitch(), 69);
  int red = 0;
  for (int y = 78; y < 208; ++y)
    for (int x = 70; x < 90; ++x) red += at(x, y) == WRONG_NOTE_COLOUR;
  EXPECT_GT(red, 10) << "the eraser's cursor is not a red note";
  key(Key::Return);
  EXPECT_TRUE(userNotes().empty());
  EXPECT_EQ(cursorTime(), 0) << "erasing moved the cursor";
}

struct LetterCase {
  char letter;
  int upSteps;  // from B4
  uint8_t pitch;
};

// A letter writes the note of that name nearest the cursor, a fourth at most
// either way, and the next letter goes on from there.
TEST_F(StaffCursor, ALetterWritesTheNearestNoteOfItsName) {
  const LetterCase cases[] = {
      {'C', 0, 72}, {'G', 0, 67}, {'E', 0, 76}, {'F', 0, 65}, {'B', 0, 71}, {'A', 0, 69},
      // At the top and bottom rows the nearer note is off the staff: the other one.
      {'D', 6, 74}, {'B', -11, 59},
  };
  for (const LetterCase& c : cases) {
    program::restart();
    program::start();
    key(Key::Right);
    keys(c.upSteps > 0 ? Key::Up : Key::Down, c.upSteps > 0 ? c.upSteps : -c.upSteps);
    program::typeKey(Key(c.letter), c.letter);
    EXPECT_EQ(userNotes(), (std::vector<NoteEvent>{{0, 64, c.pitch, 0}})) << c.letter;
    EXPECT_FALSE(running().midiOut.keySounds(uint8_t(60))) << "the A key played while it named a note";
  }

  // A scale typed from the middle line: each letter the next step.
  program::restart();
  program::start();
  program::command(CMD_QUARTER);
  key(Key::Right);
  for (char letter : std::string("CDEFGAB")) program::typeKey(Key::None, letter);
  std::vector<uint8_t> written;
  for (const NoteEvent& n : userNotes()) written.push_back(n.pitch);
  EXPECT_EQ(written, (std::vector<uint8_t>{72, 74, 76, 77, 79, 81, 83}));
  EXPECT_EQ(cursorTime(), 7 * 16);
}

// Without the cursor every key means what it always did; with it Escape
// only takes it away, and in the modes where the pointer cannot write there
// is no cursor.
TEST_F(StaffCursor, KeysKeepTheirMeaningsWithoutIt) {
  program::keyDown(Key::A);
  EXPECT_TRUE(running().midiOut.keySounds(60)) << "A no longer plays";
  program::keyUp(Key::A);
  program::typeKey(Key::C, 'C');
  EXPECT_TRUE(userNotes().empty()) << "a letter wrote with no cursor shown";

  program::command(CMD_MODE_HEARING);
  program::command(CMD_PLAY);
  for (int i = 0; i < 40 && running().appState.phase() != Phase::Input; ++i) program::tick();
  ASSERT_EQ(running().appState.phase(), Phase::Input);
  key(Key::Right);
  key(Key::Escape);  // the cursor goes; the question stays
  EXPECT_FALSE(running().mainView.staffCursorShown());
  EXPECT_EQ(running().appState.phase(), Phase::Input);
  key(Key::Escape);  // now Escape stops, as always
  EXPECT_EQ(running().appState.phase(), Phase::Ready);

  for (int32_t mode : {CMD_MODE_RECORD, CMD_MODE_GAME}) {
    program::command(CMD_MODE_KEYBOARD);
    key(Key::Right);
    ASSERT_TRUE(running().mainView.staffCursorShown());
    program::command(mode);  // the mode's staff shows no cursor
    EXPECT_FALSE(running().mainView.staffCursorShown()) << mode;
    EXPECT_FALSE(running().mainView.ghostShown()) << mode;
    key(Key::Right);
    EXPECT_FALSE(running().mainView.staffCursorShown()) << mode;
  }
}

// The pointer over the staff takes the cursor's mark and place: the next
// arrow goes on from where the pointer was.
TEST_F(StaffCursor, ThePointerTakesItOver) {
  key(Key::Right);
  program::move(470, 148);  // the whole slot of time 192 on E4
  EXPECT_FALSE(running().mainView.staffCursorShown());
  EXPECT_EQ(running().mainView.ghostX(), 464);
  program::move(470, 148);  // the same point again moves nothing
  key(Key::Right);
  EXPECT_TRUE(running().mainView.staffCursorShown());
  EXPECT_EQ(cursorTime(), 192);
  EXPECT_EQ(cursorPitch(), 64);
  // Resting there, the pointer leaves the cursor be.
  key(Key::Up);
  program::move(470, 148);
  EXPECT_TRUE(running().mainView.staffCursorShown());
  EXPECT_EQ(cursorPitch(), 65);
}

// The staff's description says where the cursor stands, in bars and beats,
// in either language.
TEST_F(StaffCursor, TheDescriptionSaysWhereItStands) {
  useSourceTexts();
  const std::string without = staffDescription();
  program::command(CMD_QUARTER);
  keys(Key::Right, 6);  // shown, then five slots on: time 80, bar 2, beat 2
  program::typeKey(Key::None, 'C');
  EXPECT_EQ(staffDescription(), "ト音記号: C5 ４分音符; カーソル: C5（2小節目の3拍目）");
  ASSERT_TRUE(useCatalogue("en", platform::catalogueBytes("en")));
  EXPECT_EQ(staffDescription(), "Treble clef: C5 quarter note; cursor: C5 (bar 2, beat 3)");
  useSourceTexts();
  key(Key::Escape);
  EXPECT_EQ(staffDescription(), "ト音記号: C5 ４分音符");
  EXPECT_NE(without, staffDescription());
}

}  // namespace
