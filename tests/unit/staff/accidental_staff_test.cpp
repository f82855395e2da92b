// The staff with sharps, flats and naturals: the signs before their heads on
// every clef and on ledger lines, the key signatures after the clefs, the bar
// lines that end an accidental's hold, a chord's signs kept apart, and the
// staff as it always was while no key is chosen and nothing is altered.
// With VELANTI_SHOTS set to a folder, each picture is also written there.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "base/key_signature.h"
#include "shell/menu_commands.h"
#include "view/key_names.h"
#include "tests/unit/staff/staff_fixture.h"

namespace {

using namespace staff_test;

// The staff area (both staves of the grand staff) as a PPM picture.
void keepPicture(const std::string& name) {
  const char* folder = std::getenv("VELANTI_SHOTS");
  if (!folder) return;
  const Image& b = running().mainView.backBuffer();
  const int top = 78, bottom = running().mainView.layout().staffBottom;
  FILE* f = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", b.width, bottom - top);
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < b.width; ++x) {
      const Pixel p = b.at(x, y);
      const unsigned char rgbBytes[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
      std::fwrite(rgbBytes, 1, 3, f);
    }
  std::fclose(f);
}

struct AccidentalStaff : StaffTest {
  void write(std::initializer_list<NoteEvent> notes) {
    for (const NoteEvent& n : notes) ASSERT_TRUE(running().noteSequence.addNote(n));
    running().mainView.redrawStaff();
  }
  void chooseKey(int32_t key) { program::command(key == NO_KEY ? CMD_MENU_KEY_NONE : CMD_MENU_KEY_C_MAJOR + key); }
};

// Black pixels in `r`, the rows of the staff's lines and ledger lines aside.
int inkIn(const Rect& r) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    if (y % 10 == 8) continue;
    for (int x = r.left; x < r.right; ++x) count += at(x, y) == BLACK;
  }
  return count;
}

// The columns left of a head at x on row y where its sign stands.
Rect signBefore(int x, int y, int column = 0) { return {x - 13 - 7 * column, y - 8, x - 7 - 7 * column, y + 9}; }

TEST_F(AccidentalStaff, NoKeyAndNoAlteredNoteDrawTheStaffAsItWas) {
  program::command(CMD_QUARTER);
  write({{0, unitsOf(NoteLength::Quarter), 65, 0}, {16, unitsOf(NoteLength::Quarter), 67, 0}, {64, unitsOf(NoteLength::Quarter), 60, 0}, {64, unitsOf(NoteLength::Quarter), 64, 0}});
  const Image before = running().mainView.backBuffer();
  EXPECT_EQ(inkIn({184, 109, 190, 148}), 0) << "no bar lines among white keys under no key";
  chooseKey(2);
  EXPECT_GT(differences(before, STAFF_RECT), 0);
  chooseKey(NO_KEY);
  EXPECT_EQ(differences(before, {0, 0, 780, 456}), 0) << "no key again, pixel for pixel";
  EXPECT_EQ(running().mainView.layout().timeOriginX, 80);
}

TEST_F(AccidentalStaff, SignsStandBeforeTheirHeadsAndHoldToTheBarLine) {
  program::command(CMD_QUARTER);
  // F sharp 4, G4, F4 (a natural), and a chord of C sharp 4 and E flat 4 a
  // third apart, whose signs cannot share a column.
  write({{0, unitsOf(NoteLength::Quarter), 65, SHARP_ACCIDENTAL}, {16, unitsOf(NoteLength::Quarter), 67, 0}, {32, unitsOf(NoteLength::Quarter), 65, 0},
         {64, unitsOf(NoteLength::Quarter), 60, SHARP_ACCIDENTAL}, {64, unitsOf(NoteLength::Quarter), 64, FLAT_ACCIDENTAL}, {80, unitsOf(NoteLength::Quarter), 60, SHARP_ACCIDENTAL}});
  keepPicture("treble_f_sharp_g_f_natural");
  EXPECT_GT(inkIn(signBefore(80, 143)), 10) << "the sharp before F sharp 4";
  EXPECT_EQ(inkIn(signBefore(112, 138)), 0) << "nothing before G4";
  EXPECT_GT(inkIn(signBefore(144, 143)), 10) << "the natural before F4";
  EXPECT_GT(inkIn(signBefore(208, 148, 0)), 5) << "E flat's sign by its head";
  EXPECT_GT(inkIn(signBefore(208, 158, 1)), 5) << "C sharp's a column further left";
  EXPECT_EQ(inkIn(signBefore(240, 158)), 0) << "the sharp holds on for the next C sharp of the bar";
  // The bar line between the first two bars, from the top line to the bottom.
  for (int y = 108; y <= 148; ++y) EXPECT_EQ(at(188, y), BLACK) << y;
  EXPECT_EQ(at(188, 107), WHITE);
}

TEST_F(AccidentalStaff, KeySignaturesStandAfterEveryClef) {
  chooseKey(1);
  EXPECT_GT(inkIn({60, 100, 66, 117}), 10) << "G major's sharp on the top line";
  chooseKey(-1);
  EXPECT_GT(inkIn({60, 118, 65, 133}), 10) << "F major's flat on the middle line";
  EXPECT_EQ(running().mainView.layout().timeOriginX, 80) << "one sign leaves the notes where they were";
  chooseKey(7);
  EXPECT_EQ(running().mainView.layout().timeOriginX, 80 + keySignatureShift(7));
  keepPicture("treble_seven_sharps");
  program::command(CMD_MENU_CLEF_BASS);
  // F3 on the bass staff's fourth line (118).
  EXPECT_GT(inkIn({60, 110, 66, 127}), 10) << "the bass clef's first sharp, F3";
  chooseKey(-7);
  keepPicture("bass_seven_flats");
  // B2 on the second line (138).
  EXPECT_GT(inkIn({60, 128, 65, 143}), 6) << "the bass clef's first flat, B2";
  program::command(CMD_MENU_CLEF_GRAND);
  EXPECT_GT(inkIn({60, 118, 65, 133}), 6) << "the treble staff's first flat, B4";
  EXPECT_GT(inkIn({60, 128 + GRAND_STAFF_LOWER_OFFSET, 65, 143 + GRAND_STAFF_LOWER_OFFSET}), 6)
      << "the bass staff's, B2";
  keepPicture("grand_seven_flats");
}

// A click under a key writes the note its place reads as; the newest note
// is raised and lowered from the menu or with the arrow keys' commands.
TEST_F(AccidentalStaff, WritingUnderAKeyAndRaisingTheNewestNote) {
  chooseKey(1);
  program::command(CMD_QUARTER);
  const int x = running().mainView.layout().timeOriginX;
  program::click(x, 143);  // the F4 space
  EXPECT_EQ(userNotes().back(), (NoteEvent{0, unitsOf(NoteLength::Quarter), 65, SHARP_ACCIDENTAL}));
  program::command(CMD_MENU_LOWER_NOTE);
  EXPECT_EQ(userNotes().back().accidentals, 0) << "F sharp lowered is F natural";
  program::click(x + 32, 143);
  EXPECT_EQ(userNotes().back(), (NoteEvent{16, unitsOf(NoteLength::Quarter), 65, 0})) << "the natural holds in the bar";
  program::command(CMD_MENU_LOWER_NOTE);
  program::command(CMD_MENU_LOWER_NOTE);
  EXPECT_EQ(userNotes().back().accidentals, FLAT_ACCIDENTAL) << "no further than a flat";
  program::command(CMD_MENU_RAISE_NOTE);
  program::command(CMD_MENU_RAISE_NOTE);
  EXPECT_EQ(userNotes().back().accidentals, SHARP_ACCIDENTAL);
  program::command(CMD_UNDO);
  EXPECT_EQ(running().noteSequence.userCount(), 1) << "undo takes back the raised note";
  program::click(x + 128, 143);
  EXPECT_EQ(userNotes().back(), (NoteEvent{64, unitsOf(NoteLength::Quarter), 65, SHARP_ACCIDENTAL})) << "a new bar: the key's again";
  program::command(CMD_MODE_GAME);
  program::command(CMD_MENU_RAISE_NOTE);
  EXPECT_EQ(running().noteSequence.userCount(), 0);
}

TEST_F(AccidentalStaff, RecordModeWritesTheBlackKeysAsTheKeySpellsThem) {
  program::command(CMD_MODE_RECORD);
  program::command(CMD_QUARTER);
  EXPECT_FALSE(running().keyInput.pointerPress(66)) << "under no key the black keys write nothing, as always";
  running().keyInput.pointerRelease();
  for (const auto& [key, note, written] : std::vector<std::tuple<int32_t, uint8_t, NoteEvent>>{
           {1, 66, {0, unitsOf(NoteLength::Quarter), 65, SHARP_ACCIDENTAL}},   // F sharp in G major
           {-5, 66, {16, unitsOf(NoteLength::Quarter), 67, FLAT_ACCIDENTAL}},  // G flat in D flat major
           {0, 63, {32, unitsOf(NoteLength::Quarter), 62, SHARP_ACCIDENTAL}},  // C major: sharps
           {-1, 70, {48, unitsOf(NoteLength::Quarter), 71, FLAT_ACCIDENTAL}},  // F major's B flat
           {1, 65, {64, unitsOf(NoteLength::Quarter), 65, 0}},                 // F natural in G major
       }) {
    chooseKey(key);
    EXPECT_TRUE(running().keyInput.pointerPress(note)) << key << " " << int(note);
    running().keyInput.pointerRelease();
    EXPECT_EQ(userNotes().back(), written) << key << " " << int(note);
  }
  // The computer keys and a MIDI keyboard write the same: T is F sharp 4 in G major.
  chooseKey(1);
  program::keyDown(Key::T);
  program::keyUp(Key::T);
  EXPECT_EQ(userNotes().back(), (NoteEvent{80, unitsOf(NoteLength::Quarter), 65, SHARP_ACCIDENTAL}));
  program::instrument(0x90 | (66 << 8) | (100 << 16));
  program::instrument(0x80 | (66 << 8));
  EXPECT_EQ(userNotes().back(), (NoteEvent{96, unitsOf(NoteLength::Quarter), 65, SHARP_ACCIDENTAL}));
  EXPECT_FALSE(recordModeAnswers(86, TrebleClef, 2)) << "D6 has no row, under a key too";
  EXPECT_TRUE(recordModeAnswers(85, TrebleClef, 2)) << "C sharp 6 stands on C6's row";
  EXPECT_FALSE(recordModeAnswers(85, TrebleClef, -2)) << "D flat 6 would stand on D6's";
}

TEST_F(AccidentalStaff, TheBassClefsSignsAndAChordsOnLedgerLines) {
  program::command(CMD_MENU_CLEF_BASS);
  program::command(CMD_QUARTER);
  // F sharp 3 on the fourth line, B flat 2 on the second, and on the treble
  // staff later a chord of C sharp 4, E flat 4 and G sharp 4.
  write({{0, unitsOf(NoteLength::Quarter), 53, SHARP_ACCIDENTAL}, {16, unitsOf(NoteLength::Quarter), 47, FLAT_ACCIDENTAL}, {32, unitsOf(NoteLength::Quarter), 53, 0}});
  keepPicture("bass_f_sharp_b_flat");
  EXPECT_GT(inkIn(signBefore(80, 118)), 10) << "F sharp 3";
  EXPECT_GT(inkIn(signBefore(112, 138)), 6) << "B flat 2";
  EXPECT_GT(inkIn(signBefore(144, 118)), 10) << "F3's natural";
  program::command(CMD_MENU_CLEF_TREBLE);
  write({{0, unitsOf(NoteLength::Quarter), 60, SHARP_ACCIDENTAL}, {0, unitsOf(NoteLength::Quarter), 64, FLAT_ACCIDENTAL}, {0, unitsOf(NoteLength::Quarter), 68, SHARP_ACCIDENTAL},
         {16, unitsOf(NoteLength::Quarter), 84, FLAT_ACCIDENTAL}, {32, unitsOf(NoteLength::Quarter), 48, SHARP_ACCIDENTAL}});
  keepPicture("treble_chord_and_ledger_lines");
  EXPECT_GT(inkIn(signBefore(80, 138, 0)), 10) << "G sharp nearest its head";
  EXPECT_GT(inkIn(signBefore(80, 148, 1)), 5) << "E flat a column left";
  EXPECT_GT(inkIn(signBefore(80, 158, 0)), 10) << "C sharp a fifth below G sharp, back in the first column";
  EXPECT_GT(inkIn(signBefore(112, 88)), 5) << "C flat 6 over the ledger lines";
  EXPECT_GT(inkIn(signBefore(144, 193)), 10) << "C sharp 3 under them";
}

// Under a key the names aid names the black keys too, spelled by the key,
// in white over the black key; under no key they stay unnamed.
TEST_F(AccidentalStaff, TheBlackKeysAreNamedAsTheKeySpellsThem) {
  EXPECT_EQ(blackKeyNameCell(LetterNames, 70, NO_KEY), -1);
  EXPECT_EQ(blackKeyNameCell(LetterNames, 70, 0), 5) << "A sharp in C major";
  EXPECT_EQ(blackKeyNameCell(LetterNames, 70, -1), 7 + 6) << "B flat in F major";
  EXPECT_EQ(blackKeyNameCell(SolfegeNames, 61, 2), 14) << "ド♯ in D major";
  EXPECT_EQ(blackKeyNameCell(SolfegeNames, 63, -3), 14 + 7 + 2) << "ミ♭ in E flat major";
  EXPECT_EQ(blackKeyNameCell(SolfegeNames, 61, 2, SolfegeScript::Latin), -1);
  EXPECT_EQ(blackKeyNameCell(NoNames, 61, 2), -1);
  EXPECT_EQ(blackKeyNameCell(LetterNames, 60, 2), -1) << "white keys keep their own names";

  // B flat 3 (70): octave 2 of the keyboard, its black key 113 px into it.
  const ViewLayout& l = running().mainView.layout();
  const Rect bFlat{l.keyboardLeft + 2 * 140 + 113, l.blackKeyBottom - 20, l.keyboardLeft + 2 * 140 + 126,
                   l.blackKeyBottom - 2};
  auto whiteIn = [](const Rect& r) {
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) count += at(x, y) == WHITE;
    return count;
  };
  program::command(CMD_MENU_NAMES_LETTERS);
  EXPECT_EQ(whiteIn(bFlat), 0) << "no key: the black keys carry no names";
  const Image unnamed = running().mainView.backBuffer();
  chooseKey(-1);
  EXPECT_GT(whiteIn(bFlat), 15);
  running().keyInput.pointerPress(70);
  EXPECT_GT(whiteIn(bFlat), 15) << "the name stays on the pressed key";
  running().keyInput.pointerRelease();
  chooseKey(NO_KEY);
  EXPECT_EQ(differences(unnamed, {0, 0, 780, 456}), 0);
}

// What a screen reader is told of the staff names each note as it is
// written: the white key it stands on and its sign.
TEST_F(AccidentalStaff, TheStaffIsDescribedWithTheNotesAsWritten) {
  auto staffWords = [] {
    for (const platform::ViewPart& part : running().mainView.describeParts())
      if (part.role == platform::ViewPartRole::Staff) return part.description;
    return std::string();
  };
  const NoteEvent written[] = {{0, 16, 65, SHARP_ACCIDENTAL}, {16, 16, 71, FLAT_ACCIDENTAL}, {32, 16, 65, 0},
                               {48, 16, 72, FLAT_ACCIDENTAL}, {64, 16, 64, SHARP_ACCIDENTAL}};
  for (const NoteEvent& n : written) ASSERT_TRUE(running().noteSequence.addNote(n));
  EXPECT_EQ(staffWords(), "ト音記号: F#4 ４分音符, Bb4 ４分音符, F4 ４分音符, Cb5 ４分音符, E#4 ４分音符");
}

}  // namespace
