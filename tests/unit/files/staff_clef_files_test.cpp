// The clef in the staff's files: each clef's staff written and read back in
// its own clef, outside files opened in the clef they name or their notes
// fit, and the program switching to a file's clef when it opens one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "sequence/midi_file.h"
#include "sequence/musicxml_file.h"
#include "shell/menu_commands.h"
#include "shell/staff_document.h"
#include "view/staff_mapping.h"
#include "tests/support/program.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

// Short names for the two staves, so the note tables stay readable. A clef with one staff uses UP
// too, which is why note() defaults to it.
constexpr uint8_t UP = UpperStaff, DOWN = LowerStaff;

// Times and lengths share one unit, in which a quarter is 16 and a whole bar 64, so quarters
// written one after another start at 0, 16, 32 and 48.
NoteEvent note(uint16_t time, uint8_t length, uint8_t pitch, uint8_t staff = UP) {
  return {time, length, pitch, 0, staff};
}

// One row of the round trips. The notes must lie within the clef's own range, since the tests
// expect every one of them back and no change reported.
struct ClefStaff {
  const char* name;
  int32_t clef;
  std::vector<NoteEvent> notes;
};

const std::vector<ClefStaff>& clefStaves() {
  // Built at the first call and shared by reference between the MusicXML and the document tests.
  // The "lowest and highest" rows stand on the limits: 48 to 84 (C3 to C6) for treble, 36 to 64
  // (C2 to E4) for bass and 36 to 84 for the grand staff, so a range one semitone too narrow on
  // either side loses a note.
  static const std::vector<ClefStaff> table = {
      {"treble empty", TrebleClef, {}},
      {"treble lowest and highest", TrebleClef, {note(0, unitsOf(NoteLength::Half), 48), note(32, unitsOf(NoteLength::Half), 84)}},
      {"bass empty", BassClef, {}},
      {"bass one note", BassClef, {note(0, unitsOf(NoteLength::Whole), 43)}},
      {"bass lowest and highest", BassClef, {note(0, unitsOf(NoteLength::Half), 36), note(32, unitsOf(NoteLength::Half), 64)}},
      {"grand empty", GrandStaff, {}},
      {"grand one note", GrandStaff, {note(0, unitsOf(NoteLength::Whole), 72)}},
      {"grand lowest and highest", GrandStaff, {note(0, unitsOf(NoteLength::Half), 36, DOWN), note(32, unitsOf(NoteLength::Half), 84)}},
      // Middle C from either staff, the upper staff's B3 and a chord across both.
      {"grand middle C", GrandStaff,
       {note(0, unitsOf(NoteLength::Quarter), 60, UP), note(16, unitsOf(NoteLength::Quarter), 60, DOWN), note(32, unitsOf(NoteLength::Quarter), 59, UP), note(48, unitsOf(NoteLength::Quarter), 48, DOWN),
        note(48, unitsOf(NoteLength::Quarter), 67, UP), note(64, unitsOf(NoteLength::Whole), 43, DOWN)}},
  };
  return table;
}

// Brings two lists into one order before they are compared, because notes sounding together may
// come back in another order than they were written. It works on its own copy, so the caller's
// list keeps its order.
std::vector<NoteEvent> sorted(std::vector<NoteEvent> notes) {
  // The keys count from left to right: of the two notes at time 48 in "grand middle C", pitch 48
  // sorts before 67, and the staff decides only between equal times and pitches.
  std::sort(notes.begin(), notes.end(), [](const NoteEvent& a, const NoteEvent& b) {
    return std::tie(a.time, a.pitch, a.staff, a.length) < std::tie(b.time, b.pitch, b.staff, b.length);
  });
  return notes;
}

// One division to the quarter makes a duration of 1 a quarter note, which the reader turns into 16
// units. The caller's attributes land inside the attributes element, after the divisions.
std::string scoreWithPart(const std::string& attributes, const std::string& notes) {
  return "<?xml version=\"1.0\"?>\n<score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"/></part-list>"
         "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions>" +
         attributes + "</attributes>" + notes + "</measure></part></score-partwise>";
}

// `extra` goes inside the note, after its duration, which is where a staff number can be given.
// Octaves are numbered so that C4 is pitch 60 and C2 is 36.
std::string xmlNote(const char* step, int octave, const std::string& extra = "") {
  return std::string("<note><pitch><step>") + step + "</step><octave>" + std::to_string(octave) +
         "</octave></pitch><duration>1</duration>" + extra + "</note>";
}

}  // namespace

TEST(StaffClefFiles, EachClefsStaffComesBackInItsClefFromMusicXml) {
  // Both writers take the same content, so wrapping them in std::function lets one loop run every
  // row through each.
  const std::vector<std::pair<const char*, std::function<std::string(const StaffContent&)>>> formats = {
      {"MusicXML", writeMusicXml}, {"compressed MusicXML", writeCompressedMusicXml}};
  for (const auto& [format, write] : formats)
    for (const ClefStaff& staff : clefStaves()) {
      SCOPED_TRACE(std::string(format) + ": " + staff.name);
      StaffContent content;
      content.clef = staff.clef;
      content.notes = staff.notes;
      const StaffFileReading read = readStaffFile(write(content), stavesOfClef);
      ASSERT_TRUE(read.ok) << read.problem;
      // The message after << is evaluated only when the check fails, that is when there is a
      // change to show; front() is never called on an empty list.
      EXPECT_TRUE(read.changes.empty()) << read.changes.front();
      EXPECT_EQ(read.content.clef, staff.clef);
      EXPECT_EQ(sorted(read.content.notes), sorted(staff.notes));
    }
}

TEST(StaffClefFiles, MusicXmlNamesTheClefAndTheGrandStaffsStaves) {
  StaffContent bass;
  bass.clef = BassClef;
  bass.notes = {note(0, unitsOf(NoteLength::Whole), 43)};
  const std::string bassXml = writeMusicXml(bass);
  EXPECT_NE(bassXml.find("<clef>\n          <sign>F</sign>\n          <line>4</line>"), std::string::npos);
  // A clef with a single staff gives its notes no staff number.
  EXPECT_EQ(bassXml.find("<staff>"), std::string::npos);

  StaffContent grand;
  grand.clef = GrandStaff;
  grand.notes = {note(0, unitsOf(NoteLength::Whole), 60, DOWN)};
  const std::string xml = writeMusicXml(grand);
  // The match includes line breaks and indentation, so it fixes the order of these elements and
  // that nothing stands between them.
  EXPECT_NE(xml.find("<staves>2</staves>\n        <part-symbol>brace</part-symbol>\n"
                     "        <clef number=\"1\">\n          <sign>G</sign>\n          <line>2</line>\n        </clef>\n"
                     "        <clef number=\"2\">\n          <sign>F</sign>\n          <line>4</line>"),
            std::string::npos);
  // Middle C written on the bass staff stands there, in that staff's own voice.
  const size_t c4 = xml.find("<step>C</step>\n          <octave>4</octave>");
  // substr would throw if it were handed npos, so the search has to succeed before its result is
  // used.
  ASSERT_NE(c4, std::string::npos);
  // Cutting the text at the end of this note makes sure that the voice and staff found below
  // belong to it and not to a rest or a later note.
  const size_t end = xml.find("</note>", c4);
  EXPECT_NE(xml.substr(c4, end - c4).find("<voice>5</voice>"), std::string::npos);
  EXPECT_NE(xml.substr(c4, end - c4).find("<staff>2</staff>"), std::string::npos);
  // The empty upper staff rests through the bar.
  EXPECT_NE(xml.find("<rest measure=\"yes\"/>\n        <duration>64</duration>\n        <voice>1</voice>\n"
                     "        <staff>1</staff>"),
            std::string::npos);
}

TEST(StaffClefFiles, AnOutsideMusicXmlOpensInItsFirstPartsClef) {
  // The notes are compared without sorting, so each row lists them in the order the reader returns
  // them.
  struct Case {
    const char* name;
    std::string score;
    int32_t clef;
    std::vector<NoteEvent> notes;
    std::string change;  // "" for none
  };
  // A note left out still takes its time: in the last row C5 (72) is above the bass limit of 64
  // and is dropped, yet the C3 after it starts at 16, not at 0.
  const std::vector<Case> cases = {
      {"F clef", scoreWithPart("<clef><sign>F</sign><line>4</line></clef>", xmlNote("C", 2) + xmlNote("E", 4)),
       BassClef, {note(0, unitsOf(NoteLength::Quarter), 36), note(16, unitsOf(NoteLength::Quarter), 64)}, ""},
      // Staves without staff numbers on the notes: middle C and above go up.
      {"two staves", scoreWithPart("<staves>2</staves><clef number=\"1\"><sign>G</sign></clef>", xmlNote("C", 4) + xmlNote("B", 3)),
       GrandStaff, {note(0, unitsOf(NoteLength::Quarter), 60, UP), note(16, unitsOf(NoteLength::Quarter), 59, DOWN)}, ""},
      // A note the file puts on a staff that cannot hold it goes on the other.
      {"staff that cannot hold it", scoreWithPart("<staves>2</staves>", xmlNote("C", 2, "<staff>1</staff>")), GrandStaff,
       {note(0, unitsOf(NoteLength::Quarter), 36, DOWN)}, ""},
      {"C clef", scoreWithPart("<clef><sign>C</sign><line>3</line></clef>", xmlNote("C", 4)), TrebleClef,
       {note(0, unitsOf(NoteLength::Quarter), 60)}, "ト音記号の五線に書きました。"},
      {"F clef, notes out of reach", scoreWithPart("<clef><sign>F</sign></clef>", xmlNote("C", 5) + xmlNote("C", 3)),
       BassClef, {note(16, unitsOf(NoteLength::Quarter), 48)}, "五線の音域（C2からE4）の外の音を1個省きました。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StaffFileReading read = readStaffFile(c.score, stavesOfClef);
    ASSERT_TRUE(read.ok) << read.problem;
    EXPECT_EQ(read.content.clef, c.clef);
    EXPECT_EQ(read.content.notes, c.notes);
    // An empty `change` demands that nothing was reported. Otherwise the message only has to be
    // among the changes, and others may stand beside it.
    if (c.change.empty())
      EXPECT_TRUE(read.changes.empty()) << read.changes.front();
    else
      EXPECT_NE(std::find(read.changes.begin(), read.changes.end(), c.change), read.changes.end());
  }
}

TEST(StaffClefFiles, AMidiFileOpensInTheClefThatHoldsItsNotesBest) {
  struct Case {
    const char* name;
    std::vector<uint8_t> pitches;
    int32_t clef;
    size_t kept;
    std::string change;
  };
  // The clef that keeps the most notes wins, and on a tie the simpler one, treble before bass
  // before grand. For 36, 47 and 64 treble keeps one, bass and grand keep three, so bass is
  // chosen; 36 and 84 fit together only on the grand staff.
  const std::vector<Case> cases = {
      {"treble notes", {48, 84, 60}, TrebleClef, 3, ""},
      // Notes the bass clef holds as well as the treble clef stay treble, as before.
      {"around middle C", {52, 64}, TrebleClef, 2, ""},
      {"above every staff", {96, 60}, TrebleClef, 1, "五線の音域（C3からC6）の外の音を1個省きました。"},
      {"bass notes", {36, 47, 64}, BassClef, 3, ""},
      {"both hands", {36, 84}, GrandStaff, 2, ""},
      {"below the bass staff", {30, 40, 50}, BassClef, 2, "五線の音域（C2からE4）の外の音を1個省きました。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StaffContent content;
    // Quarters 16 units apart follow each other without overlapping. The pitches go into the file
    // even where no staff could hold them, so it is the reading that has to leave them out.
    for (size_t i = 0; i < c.pitches.size(); ++i) content.notes.push_back(note(uint16_t(i * 16), unitsOf(NoteLength::Quarter), c.pitches[i]));
    const StaffFileReading read = readStaffFile(writeMidiFile(content), stavesOfClef);
    ASSERT_TRUE(read.ok) << read.problem;
    EXPECT_EQ(read.content.clef, c.clef);
    EXPECT_EQ(read.content.notes.size(), c.kept);
    // Only the grand staff has a choice to make; under the other clefs each note must be on UP.
    for (const NoteEvent& n : read.content.notes)
      EXPECT_EQ(n.staff, c.clef == GrandStaff ? grandStaffFor(n.pitch) : UP) << int(n.pitch);
    // Stricter than the MusicXML test: the one message must be the whole list.
    if (c.change.empty())
      EXPECT_TRUE(read.changes.empty()) << read.changes.front();
    else
      EXPECT_EQ(read.changes, std::vector<std::string>{c.change});
  }
  // With no notes to choose by, the clef falls back to treble.
  const StaffFileReading none = readStaffFile(writeMidiFile({{}, TrebleClef, 0, }), stavesOfClef);
  ASSERT_TRUE(none.ok);
  EXPECT_EQ(none.content.clef, TrebleClef);
}

class StaffClefDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "clef-files-XXXXXX";
    // mkdtemp writes the real name over the six X's in place, so it needs a writable buffer, and
    // `folder` is set only once that has succeeded.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    program::start();
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  // Only the first userCount() entries are the user's notes. The result is a copy, so it still
  // holds the old staff after the program has moved on.
  std::vector<NoteEvent> staff() const {
    return {running().noteSequence.userNotes.begin(), running().noteSequence.userNotes.begin() + running().noteSequence.userCount()};
  }
  std::string folder;
};

TEST_F(StaffClefDocument, OpeningASavedFileSwitchesToItsClefWithTheSameStaff) {
  for (const ClefStaff& written : clefStaves()) {
    // An empty staff would look the same whether or not it was read, and treble is the clef the
    // program is put in before opening, so neither could show a switch.
    if (written.notes.empty() || written.clef == TrebleClef) continue;
    SCOPED_TRACE(written.name);
    program::start();
    // The clef comes before the notes, because pitches such as 36 and 43 lie below the treble
    // range.
    ASSERT_TRUE(running().appState.setClef(written.clef));
    for (const NoteEvent& n : written.notes) ASSERT_TRUE(running().noteSequence.addNote(n));
    const std::vector<NoteEvent> before = staff();
    const std::string path = folder + "/clef.musicxml";
    ASSERT_TRUE(running().staffDocument.saveTo(path, StaffFormat::MusicXml));

    // Clearing the staff and going back to treble leaves the file as the only source of the clef
    // and notes checked below.
    program::command(CMD_NEW);
    ASSERT_TRUE(running().appState.setClef(TrebleClef));
    ASSERT_TRUE(running().staffDocument.openPath(path));
    EXPECT_EQ(running().appState.clef(), written.clef);
    EXPECT_EQ(sorted(staff()), sorted(before));
    EXPECT_TRUE(program::log().messageBoxes.empty());
  }
}
