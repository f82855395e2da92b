// Open, save and save as from the menu, the title and the question before
// changes are dropped, through the routing function with the recording
// platform answering the dialogs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "sequence/midi_file.h"
#include "shell/menu_commands.h"
#include "tests/support/program.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

using platform::Answer;

// Each test gets its own temporary folder and a newly started program. Dialogs are answered from
// the log: a test queues paths and answers before it sends the command that will ask for them,
// then reads what was asked, shown and titled.
class StaffDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "staff-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    program::start();
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

  // A whole note written by clicking the staff, as a user does.
  void writeWholeNote(uint16_t time, uint8_t pitch) {
    // The event serves only to ask the layout where such a note would be drawn. The note itself
    // reaches the staff through the click, so a click that is not accepted adds nothing, and some
    // tests check the count afterwards.
    const Point p = notePosition(running().mainView.layout(), {time, unitsOf(NoteLength::Whole), pitch, 0});
    program::click(p.x + 2, p.y);
  }
  // A copy of the first userCount() entries, so a staff taken before a command can be compared
  // with the one after it.
  std::vector<NoteEvent> staff() const {
    return {running().noteSequence.userNotes.begin(), running().noteSequence.userNotes.begin() + running().noteSequence.userCount()};
  }
  // Queues the path for the next file dialog, so it has to run before the command that opens the
  // dialog.
  void choosePath(const std::string& path) { program::log().chosenPaths.push_back(path); }

  std::string folder;
};

}  // namespace

TEST_F(StaffDocumentTest, AnUnchangedStaffAsksNothingAndKeepsTheTitle) {
  program::command(CMD_NEW);
  program::command(CMD_EXIT);
  EXPECT_TRUE(program::log().questions.empty());
  EXPECT_EQ(program::log().windowTitle, "");  // never set: the window's own "Velanti"
  EXPECT_EQ(program::log().quitCode, 0);
}

// Until a file is used, New and Exit go as they always have; Open, which
// is new, asks before it replaces notes never saved.
TEST_F(StaffDocumentTest, NotesNeverSavedAreClearedAsBeforeButOpenAsksFirst) {
  // No file has been used yet, so the title stays unset throughout, even with notes on the staff.
  writeWholeNote(0, 67);
  ASSERT_EQ(running().noteSequence.userCount(), 1);
  program::log().answers = {Answer::Cancel};
  program::command(CMD_MENU_OPEN);
  EXPECT_EQ(program::log().questions.size(), 1u);
  // Cancel ends the command at the question, before any file dialog comes up.
  EXPECT_TRUE(program::log().fileDialogs.empty());
  EXPECT_EQ(running().noteSequence.userCount(), 1);
  program::command(CMD_NEW);
  EXPECT_EQ(running().noteSequence.userCount(), 0);
  writeWholeNote(0, 67);
  program::command(CMD_EXIT);
  // Still the one question from Open: neither New nor Exit added another.
  EXPECT_EQ(program::log().questions.size(), 1u);
  EXPECT_EQ(program::log().quitCode, 0);
  EXPECT_EQ(program::log().windowTitle, "");
}

TEST_F(StaffDocumentTest, ChangesToAFileMarkTheTitleAndExitAsksBeforeDroppingThem) {
  // Saving the empty staff ties it to a file, and from then on a change is marked with an asterisk
  // and exit asks first.
  choosePath(folder + "/tune.mid");
  program::command(CMD_MENU_SAVE_AS);
  EXPECT_EQ(program::log().windowTitle, "Velanti - tune.mid");
  writeWholeNote(0, 67);
  ASSERT_EQ(running().noteSequence.userCount(), 1);
  EXPECT_EQ(program::log().windowTitle, "Velanti - *tune.mid");
  program::log().answers = {Answer::Cancel};
  program::command(CMD_EXIT);
  EXPECT_EQ(program::log().questions.size(), 1u);
  // -1 means the program has not been told to quit; a real exit leaves 0 here.
  EXPECT_EQ(program::log().quitCode, -1);
  // The window manager's close asks the same.
  program::log().answers = {Answer::Cancel};
  program::close(CloseReason::WindowManager);
  EXPECT_EQ(program::log().quitCode, -1);
  // No gives up the changes and lets the exit go through. It is sent by the menu's own exit
  // command, which must ask just as CMD_EXIT does.
  program::log().answers = {Answer::No};
  program::command(CMD_MENU_EXIT);
  EXPECT_EQ(program::log().quitCode, 0);
}

TEST_F(StaffDocumentTest, SaveAsWritesTheChosenFormatAndNamesTheFileInTheTitle) {
  writeWholeNote(0, 60);
  writeWholeNote(64, 64);
  // No ending given: the chosen filter's (MusicXML) is added.
  program::log().chosenFilter = 1;
  choosePath(folder + "/melody");
  program::command(CMD_MENU_SAVE_AS);
  ASSERT_EQ(program::log().fileDialogs.size(), 1u);
  // Before any file has been used the dialog starts in the user's document folder.
  EXPECT_EQ(program::log().fileDialogs[0].folder, program::log().documentFolder);
  EXPECT_NE(fileBytes(folder + "/melody.musicxml").find("<score-partwise"), std::string::npos);
  EXPECT_EQ(program::log().windowTitle, "Velanti - melody.musicxml");
  // Save writes the same file again without a dialog; the next dialog
  // starts in the folder last used.
  writeWholeNote(128, 67);
  EXPECT_EQ(program::log().windowTitle, "Velanti - *melody.musicxml");
  program::command(CMD_MENU_SAVE);
  // The count is still the one from Save As, so Save found its path without asking.
  EXPECT_EQ(program::log().fileDialogs.size(), 1u);
  EXPECT_EQ(program::log().windowTitle, "Velanti - melody.musicxml");
  // Reading the file back shows that the third note, written after the first save, reached it.
  EXPECT_EQ(readStaffFile(fileBytes(folder + "/melody.musicxml")).content.notes, staff());
  // An ending given in the name decides the format: the filter is not changed here, yet the file
  // starts with a MIDI header.
  choosePath(folder + "/melody.mid");
  program::command(CMD_MENU_SAVE_AS);
  EXPECT_EQ(program::log().fileDialogs.back().folder, folder);
  EXPECT_EQ(fileBytes(folder + "/melody.mid").substr(0, 4), "MThd");
  EXPECT_TRUE(program::log().messageBoxes.empty());
}

TEST_F(StaffDocumentTest, AFailedSaveSaysWhyAndKeepsTheChangesMarked) {
  writeWholeNote(0, 60);
  // An ordinary file, used below as if it were a folder so that saving "inside" it has to fail;
  // its bytes must survive that.
  setFileBytes(folder + "/kept.mid", "old bytes");
  choosePath(folder + "/no such folder/x.mid");
  program::command(CMD_MENU_SAVE_AS);
  ASSERT_EQ(program::log().messageBoxes.size(), 1u);
  EXPECT_EQ(program::log().messageBoxes[0].second, "Error");
  EXPECT_NE(program::log().messageBoxes[0].first.find("保存できませんでした"), std::string::npos);
  // A failed Save As does not attach the file, so the title is left unset.
  EXPECT_EQ(program::log().windowTitle, "");
  // Answering Yes to the question saves; a save that fails goes no further.
  program::log().answers = {Answer::Yes};
  choosePath(folder + "/kept.mid/inside");
  program::command(CMD_MENU_OPEN);
  // Yes on an untitled staff leads to a save dialog, the second one here. Its failure stops the
  // command, so the notes stay and nothing is opened.
  EXPECT_EQ(program::log().fileDialogs.size(), 2u);  // the two saves', no open dialog
  EXPECT_EQ(running().noteSequence.userCount(), 1);
  EXPECT_EQ(fileBytes(folder + "/kept.mid"), "old bytes");
}

TEST_F(StaffDocumentTest, OpeningRestoresTheStaffAndItsSoundAndNewAsksFirst) {
  running().appState.setInstrument(2);  // ORGAN
  writeWholeNote(0, 60);
  writeWholeNote(64, 72);
  const std::vector<NoteEvent> written = staff();
  choosePath(folder + "/song.mid");
  program::command(CMD_MENU_SAVE_AS);
  program::command(CMD_NEW);  // saved: nothing to ask
  EXPECT_TRUE(program::log().questions.empty());
  EXPECT_EQ(running().noteSequence.userCount(), 0);
  // Unlike a staff that never had a file, whose title is not touched, one that leaves its file has
  // the plain title set again.
  EXPECT_EQ(program::log().windowTitle, "Velanti");

  writeWholeNote(128, 62);
  // Moving to another instrument first means that index 2 below can only have come from the file.
  running().appState.setInstrument(0);
  // No lets go of the unsaved note at 128, so exactly the two saved notes come back.
  program::log().answers = {Answer::No};
  choosePath(folder + "/song.mid");
  program::command(CMD_MENU_OPEN);
  EXPECT_EQ(program::log().questions.size(), 1u);
  EXPECT_EQ(staff(), written);
  EXPECT_EQ(program::log().windowTitle, "Velanti - song.mid");
  EXPECT_EQ(running().appState.instrumentIndex(), 2);  // the sound it was saved with
  // A MIDI short message with the status in the lowest byte: 0xC0 is a program change on the first
  // channel, 0x10 its program number, 16. The restored sound has to be sent out, not only
  // selected.
  EXPECT_EQ(program::log().midi.back(), 0x10C0u);
  // Opening is not undone note by note.
  program::command(CMD_UNDO);
  EXPECT_EQ(staff(), written);

  writeWholeNote(192, 62);
  program::log().answers = {Answer::Cancel};
  program::command(CMD_NEW);
  // The two notes opened plus the one just written. With a file in use New asks, and Cancel leaves
  // everything in place.
  EXPECT_EQ(running().noteSequence.userCount(), 3);
}

TEST_F(StaffDocumentTest, WhatCannotBeOpenedIsSaidAndTheStaffStaysAsItWas) {
  writeWholeNote(0, 60);
  choosePath(folder + "/first.mid");
  // Saving first leaves no changes, so each Open below goes straight to its dialog without a
  // question.
  program::command(CMD_MENU_SAVE_AS);
  const std::vector<NoteEvent> before = staff();
  // A MIDI file header takes 14 bytes and a track's header 8 more, so a cut at 20 falls inside the
  // track's length field.
  setFileBytes(folder + "/broken.mid", writeMidiFile({}).substr(0, 20));
  setFileBytes(folder + "/words.xml", "not a score");
  // Nobody writes to this pipe, so a plain blocking open for reading would wait without end. The
  // time limit below is there for this case.
  ASSERT_EQ(::mkfifo((folder + "/pipe.mid").c_str(), 0600), 0);
  ::mkdir((folder + "/folder.mid").c_str(), 0700);
  const char* names[] = {"broken.mid", "words.xml", "pipe.mid", "folder.mid", "missing.mid"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // Each name must produce exactly one message of its own, so those of the previous round are
    // cleared.
    program::log().messageBoxes.clear();
    choosePath(folder + "/" + name);
    const auto begin = std::chrono::steady_clock::now();
    program::command(CMD_MENU_OPEN);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
    ASSERT_EQ(program::log().messageBoxes.size(), 1u);
    EXPECT_EQ(program::log().messageBoxes[0].second, "Error");
    EXPECT_NE(program::log().messageBoxes[0].first.find(name), std::string::npos);
    EXPECT_EQ(staff(), before);
    EXPECT_EQ(program::log().windowTitle, "Velanti - first.mid");
  }
}

TEST_F(StaffDocumentTest, AFileFromElsewhereOpensWithAWordOnWhatWasChanged) {
  StaffContent outside;
  outside.notes = {{0, unitsOf(NoteLength::Quarter), 96, 0}, {16, unitsOf(NoteLength::Quarter), 60, 0}};  // C7 lies above the staff
  setFileBytes(folder + "/wide.mid", writeMidiFile(outside));
  choosePath(folder + "/wide.mid");
  program::command(CMD_MENU_OPEN);
  // The note at 60 keeps its time of 16; leaving out the one before it does not move it to the
  // start.
  EXPECT_EQ(staff(), (std::vector<NoteEvent>{{16, unitsOf(NoteLength::Quarter), 60, 0}}));
  ASSERT_EQ(program::log().messageBoxes.size(), 1u);
  EXPECT_NE(program::log().messageBoxes[0].first.find("音域"), std::string::npos);
}

TEST_F(StaffDocumentTest, TheFileItemsWorkOnlyInTheUsersOwnModesWhileNothingPlays) {
  EXPECT_TRUE(menuItemState(running(), CMD_MENU_SAVE).enabled);
  // The hearing mode is not one in which the user writes a staff of their own, so all three file
  // items go grey.
  program::command(CMD_MODE_HEARING);
  for (int id : {CMD_MENU_OPEN, CMD_MENU_SAVE, CMD_MENU_SAVE_AS}) EXPECT_FALSE(menuItemState(running(), id).enabled);
  // A shortcut arriving anyway does nothing.
  program::command(CMD_MENU_SAVE);
  EXPECT_TRUE(program::log().fileDialogs.empty());
  program::command(CMD_MODE_RECORD);
  EXPECT_TRUE(menuItemState(running(), CMD_MENU_OPEN).enabled);
}
