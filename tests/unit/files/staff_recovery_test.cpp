// The staff's unsaved notes when the program is ended without a word with
// the user (a signal, the session's end): kept in a file beside vk.ini and
// offered back at the next start, never dropped in silence.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/shell_entry.h"
#include "shell/menu_commands.h"
#include "tests/support/program.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

using platform::Answer;

constexpr const char* RECOVERY = "vk_recovery.musicxml";

class StaffRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "staff-recovery-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    std::filesystem::remove(RECOVERY);
    program::start();
  }
  void TearDown() override {
    std::filesystem::remove(RECOVERY);
    std::system(("rm -rf '" + folder + "'").c_str());
  }

  void writeWholeNote(uint16_t time, uint8_t pitch) {
    const Point p = notePosition(running().mainView.layout(), {time, unitsOf(NoteLength::Whole), pitch, 0});
    program::click(p.x + 2, p.y);
  }
  static std::vector<NoteEvent> staff() {
    return {running().noteSequence.userNotes.begin(), running().noteSequence.userNotes.begin() + running().noteSequence.userCount()};
  }
  static void endOnSignal() { program::close(CloseReason::Signal); }
  // A new run, answering the start's question with `answer`.
  static void startAnswering(Answer answer) {
    program::restart();
    program::create();
    program::log().answers = {answer};
    program::size();
    running().toolbar.create();
  }

  std::string folder;
};

}  // namespace

TEST_F(StaffRecoveryTest, NotesNeverSavedComeBackAfterASignalAndExitThenAsks) {
  writeWholeNote(0, 67);
  writeWholeNote(64, 72);
  const std::vector<NoteEvent> written = staff();
  ASSERT_EQ(written.size(), 2u);
  endOnSignal();
  ASSERT_TRUE(std::filesystem::exists(RECOVERY));

  startAnswering(Answer::Yes);
  ASSERT_EQ(program::log().questions.size(), 1u);
  EXPECT_NE(program::log().questions[0].find("2"), std::string::npos) << program::log().questions[0];
  EXPECT_EQ(staff(), written);
  EXPECT_FALSE(std::filesystem::exists(RECOVERY));
  // Back on an untitled staff, they are not dropped in silence a second time.
  program::log().answers = {Answer::Cancel};
  program::command(CMD_EXIT);
  EXPECT_EQ(program::log().questions.size(), 2u);
  EXPECT_EQ(staff(), written);
}

TEST_F(StaffRecoveryTest, ChangesToAFileComeBackAsThatFilesChanges) {
  const std::string path = folder + "/tune & co.musicxml";
  writeWholeNote(0, 67);
  program::log().chosenPaths.push_back(path);
  program::command(CMD_MENU_SAVE_AS);
  ASSERT_TRUE(std::filesystem::exists(path));
  writeWholeNote(64, 69);
  const std::vector<NoteEvent> changed = staff();
  endOnSignal();

  startAnswering(Answer::Yes);
  EXPECT_EQ(staff(), changed);
  EXPECT_EQ(program::log().windowTitle, "Velanti - *tune & co.musicxml");
  // Saved, they go to that file.
  program::command(CMD_MENU_SAVE);
  EXPECT_EQ(program::log().windowTitle, "Velanti - tune & co.musicxml");
  EXPECT_NE(fileBytes(path).find("<step>A</step>"), std::string::npos);
}

TEST_F(StaffRecoveryTest, NoDropsThemCancelAsksAgainNextTime) {
  writeWholeNote(0, 67);
  endOnSignal();
  startAnswering(Answer::Cancel);
  EXPECT_EQ(running().noteSequence.userCount(), 0);
  EXPECT_TRUE(std::filesystem::exists(RECOVERY));
  startAnswering(Answer::No);
  EXPECT_EQ(program::log().questions.size(), 1u);
  EXPECT_EQ(running().noteSequence.userCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(RECOVERY));
  startAnswering(Answer::Yes);
  EXPECT_TRUE(program::log().questions.empty());
}

TEST_F(StaffRecoveryTest, NothingIsKeptWithoutChangesOrWhenTheUserEndedTheProgram) {
  endOnSignal();  // an empty staff
  EXPECT_FALSE(std::filesystem::exists(RECOVERY));
  program::start();
  writeWholeNote(0, 67);
  program::command(CMD_EXIT);  // the exit commands drop an untitled staff, as they always have
  EXPECT_FALSE(std::filesystem::exists(RECOVERY));
  // A damaged recovery file is dropped without a question.
  setFileBytes(RECOVERY, "<?xml version=\"1.0\"?><score-partwise><part");
  startAnswering(Answer::Yes);
  EXPECT_TRUE(program::log().questions.empty());
  EXPECT_FALSE(std::filesystem::exists(RECOVERY));
}

// The session manager's question before a logout: where the session lets the
// program ask, the user decides (Cancel stays in the session); elsewhere the
// changes are kept, and what the user answered for is not kept again by the
// signal that ends the program.
TEST_F(StaffRecoveryTest, TheSessionsEndAsksWhereItMayAndKeepsOtherwise) {
  writeWholeNote(0, 67);
  program::log().answers = {Answer::Cancel};
  EXPECT_FALSE(platform::shell().sessionEnding(true));
  EXPECT_EQ(program::log().questions.size(), 1u);
  program::log().answers = {Answer::No};
  EXPECT_TRUE(platform::shell().sessionEnding(true));
  endOnSignal();
  EXPECT_FALSE(std::filesystem::exists(RECOVERY));

  program::start();
  writeWholeNote(0, 67);
  EXPECT_TRUE(platform::shell().sessionEnding(false));
  EXPECT_TRUE(program::log().questions.empty());
  EXPECT_TRUE(std::filesystem::exists(RECOVERY));
}
