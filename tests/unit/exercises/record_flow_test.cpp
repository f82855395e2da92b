// What the exercises write to the record: the level of every question of a
// set whose level the roller changed, a stopped set and a stopped game marked
// alike, and what the record's dialog says of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "shell/menu_commands.h"
#include "tests/unit/exercises/exercise_flow.h"

namespace {

using namespace flow;

struct RecordFlow : ::testing::Test {
  void SetUp() override {
    std::remove(HISTORY_FILE_NAME);
    program::start();
  }
  void TearDown() override { std::remove(HISTORY_FILE_NAME); }

  // Answers `questions` questions of a set with Check at once (wrong), the
  // level set to levels[q] before question q is made.
  void answerQuestions(const std::vector<int32_t>& levels) {
    program::command(CMD_MODE_HEARING);
    program::log().dialogScript.push_back(IDOK);
    for (size_t q = 0; q < levels.size(); ++q) {
      running().appState.setHearingLevel(levels[q]);
      if (q == 0) program::command(CMD_PLAY);
      while (running().appState.phase() == Phase::Playing) program::tick();
      program::command(CMD_CHECK);
      // The roller turned during the jingle sets the next question's level.
      if (q + 1 < levels.size()) running().appState.setHearingLevel(levels[q + 1]);
      while (running().appState.phase() == Phase::Good || running().appState.phase() == Phase::Bad) program::tick();
    }
  }

  // The last line of a set or a game, past its date (the notes' lines after it aside).
  std::string lastLineWords() {
    std::ifstream file(HISTORY_FILE_NAME);
    std::string line, last;
    while (std::getline(file, line))
      if (line.find(" notes ") == std::string::npos) last = line;
    return last.substr(last.find(' ') + 1);
  }
};

TEST_F(RecordFlow, ASetRecordsTheLevelsItWasPlayedAt) {
  answerQuestions({1, 1, 1, 1, 1, 1, 1, 1, 1, 5});
  ASSERT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(lastLineWords(), "hearing level=1 score=0 levels=1,1,1,1,1,1,1,1,1,5");

  answerQuestions({4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
  EXPECT_EQ(lastLineWords(), "hearing level=4 score=0");
}

TEST_F(RecordFlow, TheLevelOfNotesOutsideTheKeyIsRecordedAndChartedApart) {
  program::command(CMD_MENU_KEY_C_MAJOR + 1);  // G major
  answerQuestions({6, 6, 6, 6, 6, 6, 6, 6, 6, 6});
  ASSERT_EQ(running().appState.phase(), Phase::Ready);
  ASSERT_FALSE(program::log().dialogs.empty());
  EXPECT_EQ(program::log().dialogs.back().items.at(1023), "6");
  EXPECT_EQ(lastLineWords(), "hearing level=6 score=0 key=1");
  answerQuestions({5, 5, 5, 5, 5, 5, 5, 5, 5, 6});
  EXPECT_EQ(lastLineWords(), "hearing level=5 score=0 levels=5,5,5,5,5,5,5,5,5,6 key=1");

  const std::vector<ProgressEntry> record = readProgress();
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(record[0].level, 6);
  EXPECT_EQ(record[1].levels.back(), 6);
  program::command(CMD_MENU_HISTORY);
  ASSERT_EQ(program::log().progressDialogs.size(), 1u);
  const auto& panels = program::log().progressDialogs[0].panels;
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0].title, "ヒアリング　レベル5");
  EXPECT_EQ(panels[1].title, "ヒアリング　レベル6");
  EXPECT_EQ(panels[1].summary, "最高 0点　最新 0点　1回");
}

TEST_F(RecordFlow, StoppedSetsAndGamesAreRecordedAsStopped) {
  answerQuestions({2, 2, 3});
  program::command(CMD_STOP);
  EXPECT_EQ(lastLineWords(), "stopped what=hearing level=2 score=0 asked=3 levels=2,2,3,3");

  program::command(CMD_MODE_GAME);
  program::log().dialogScript.push_back(IDOK);
  program::command(CMD_PLAY);
  program::tick();
  program::command(CMD_STOP);
  EXPECT_EQ(lastLineWords(), "stopped what=game score=0 stage=1");

  // A game the pace schedule ends is not stopped: it fails the first gate.
  program::log().dialogScript.push_back(IDOK);
  program::command(CMD_PLAY);
  for (int i = 0; i < 80 && running().appState.phase() != Phase::Ready; ++i) program::tick();
  ASSERT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(lastLineWords(), "game score=0 stage=1");

  program::command(CMD_MENU_HISTORY);
  ASSERT_EQ(program::log().progressDialogs.size(), 1u);
  const auto& panels = program::log().progressDialogs[0].panels;
  ASSERT_EQ(panels.size(), 2u);
  // Stopped sets and games are counted, never charted: a score cut short
  // says nothing of the learner's.
  EXPECT_EQ(panels[0].summary, "やり終えた回はまだありません（途中でやめた回 1）");
  EXPECT_TRUE(panels[0].firstDate.empty());
  EXPECT_EQ(panels[1].summary, "最高 0点　最新 0点（ステージ1）　2回（うち途中でやめた回 1）");
  // The game's chart has the finished game alone: one point, one date.
  EXPECT_EQ(panels[1].firstDate, panels[1].lastDate);
  EXPECT_FALSE(panels[1].firstDate.empty());
}

TEST_F(RecordFlow, TheDialogCountsEveryScoreAndLeavesOutTheFuture) {
  {
    std::ofstream file(HISTORY_FILE_NAME);
    for (int i = 0; i < 40; ++i) file << "2026-01-01T10:" << (10 + i) << ":00Z hearing level=2 score=" << i % 10 * 10 << "\n";
    file << "2099-01-01T00:00:00Z hearing level=2 score=100\n";
    // Written earlier by a clock that was behind: it is not the latest.
    file << "2025-06-01T00:00:00Z hearing level=2 score=0\n";
  }
  program::command(CMD_MENU_HISTORY);
  ASSERT_EQ(program::log().progressDialogs.size(), 1u);
  const auto& panels = program::log().progressDialogs[0].panels;
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].summary, "最高 90点　最新 90点　41回　グラフは最新の30回\n日付が未来の記録 1件は除きました");
  // The time axis is labelled with the dates of the points it shows.
  EXPECT_EQ(panels[0].firstDate, "1/1");
  EXPECT_EQ(panels[0].lastDate, "1/1");
}

TEST_F(RecordFlow, TheTimeAxisIsLabelledWithTheDatesOfItsEnds) {
  struct Case {
    const char* what;
    std::vector<const char*> whens;
    const char *first, *last;
  };
  const Case cases[] = {
      {"one day", {"2026-12-20T09:00:00+09:00"}, "12/20", "12/20"},
      {"within a year, in the order of the dates",
       {"2026-12-05T09:00:00+09:00", "2026-03-01T09:00:00+09:00", "2026-11-30T09:00:00+09:00"}, "3/1", "12/5"},
      {"across a new year", {"2025-12-31T23:00:00+09:00", "2026-01-02T09:00:00+09:00"}, "2025/12/31", "2026/1/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::ofstream file(HISTORY_FILE_NAME);
      for (const char* when : c.whens) file << when << " game score=100 stage=1\n";
    }
    program::log().progressDialogs.clear();
    program::command(CMD_MENU_HISTORY);
    ASSERT_EQ(program::log().progressDialogs.size(), 1u);
    ASSERT_EQ(program::log().progressDialogs[0].panels.size(), 1u);
    EXPECT_EQ(program::log().progressDialogs[0].panels[0].firstDate, c.first);
    EXPECT_EQ(program::log().progressDialogs[0].panels[0].lastDate, c.last);
  }
}

}  // namespace
