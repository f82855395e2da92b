// The notes a learner gets wrong, from the game and the hearing set to the
// record's lines and the dialog's weak-notes view, and the game played with
// more of them charted apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "sequence/random.h"
#include "sequence/weak_notes.h"
#include "shell/menu_commands.h"
#include "view/note_map.h"
#include "settings/progress_history.h"
#include "tests/unit/exercises/exercise_flow.h"

namespace {

using namespace flow;

constexpr uint8_t D4 = 62, E4 = 64;

struct WeakNotesFlow : ::testing::Test {
  void SetUp() override {
    std::remove(HISTORY_FILE_NAME);
    program::start();
    program::command(CMD_MODE_GAME);
    // The stream is drawn from a clock-seeded generator: a fixed seed keeps
    // the games the same at every run (some seconds' first stage has no D4).
    seedRandom(7);
  }
  void TearDown() override { std::remove(HISTORY_FILE_NAME); }

  uint8_t noteAtJudge() { return running().noteSequence.userNotes[size_t(running().noteSequence.scrollPosition)].pitch; }

  // A first stage in which every D4 is answered E4 first and every other
  // note right; the score is then held under the first gate, which ends it.
  std::map<uint8_t, int> playFirstStage() {
    std::map<uint8_t, int> asked;
    program::log().dialogScript.push_back(IDOK);
    program::command(CMD_PLAY);
    while (running().appState.counter() < 53) {
      program::tick();
      const uint8_t note = noteAtJudge();
      if (note == 0) continue;
      ++asked[note];
      if (note == D4) pressKey(E4);
      pressKey(note);
    }
    forceState().score() = 0;
    program::tick();
    EXPECT_EQ(running().appState.phase(), Phase::Ready);
    return asked;
  }

  std::vector<std::string> notesLines() {
    std::ifstream file(HISTORY_FILE_NAME);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
      if (line.find(" notes ") != std::string::npos) lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
  }
};

TEST_F(WeakNotesFlow, AGameRecordsEachNotesAnswersAndTheViewNamesTheWeakOnes) {
  const std::map<uint8_t, int> asked = playFirstStage();
  ASSERT_GT(asked.count(D4), 0u) << "the seeded stream has no D4";
  const std::vector<std::string> lines = notesLines();
  ASSERT_EQ(lines.size(), asked.size());
  for (const std::string& line : lines) {
    const int pitch = std::stoi(line.substr(line.find("pitch=") + 6));
    const std::string n = std::to_string(asked.at(uint8_t(pitch)));
    SCOPED_TRACE(line);
    EXPECT_EQ(line.rfind("notes game pitch=" + std::to_string(pitch) + " asked=" + n, 0), 0u);
    if (pitch == D4) {
      EXPECT_NE(line.find(" right=0 ms=0 wrong=64:" + n), std::string::npos);
    } else {
      EXPECT_NE(line.find(" right=" + n + " ms="), std::string::npos);
      EXPECT_EQ(line.find("wrong="), std::string::npos);
    }
  }

  // A note is judged weak only on five answers or more: until then the view
  // names none, however wrong the few answers were.
  int d4 = asked.at(D4);
  if (d4 < WEAK_NOTE_LEAST_ANSWERS) {
    program::command(CMD_MENU_HISTORY);
    const auto& early = program::log().progressDialogs.back().weakNotes;
    ASSERT_EQ(early.size(), 1u);
    EXPECT_NE(early[0].summary.find("苦手な音: なし\n"), std::string::npos) << early[0].summary;
  }
  for (int game = 0; game < 10 && d4 < WEAK_NOTE_LEAST_ANSWERS; ++game) d4 += playFirstStage()[D4];
  ASSERT_GE(d4, WEAK_NOTE_LEAST_ANSWERS);

  program::command(CMD_MENU_HISTORY);
  const auto& weak = program::log().progressDialogs.back().weakNotes;
  ASSERT_EQ(weak.size(), 1u);
  EXPECT_EQ(weak[0].title, "苦手な音　ミニゲーム");
  // D4 alone: every other note was answered right, at the game's pace.
  EXPECT_NE(weak[0].summary.find("苦手な音: D4 0%\n"), std::string::npos) << weak[0].summary;
  EXPECT_NE(weak[0].summary.find("よくある間違い: D4 → E4: " + std::to_string(d4) + "回"), std::string::npos)
      << weak[0].summary;
  EXPECT_NE(weak[0].summary.find("今日の復習: D4\n"), std::string::npos) << weak[0].summary;
}

TEST_F(WeakNotesFlow, AHearingSetRecordsTheNotesGivenInstead) {
  program::command(CMD_MODE_HEARING);
  program::log().dialogScript.push_back(IDOK);
  program::command(CMD_PLAY);
  std::map<uint8_t, int> asked, wrongAsD4;
  for (int q = 0; q < 10; ++q) {
    while (running().appState.phase() == Phase::Playing) program::tick();
    // Every note written right but the first, written as D4 (or E4 for a D4).
    for (int i = 0; i < running().noteSequence.questionCount; ++i) {
      NoteEvent n = running().noteSequence.questionNotes[size_t(i)];
      ++asked[n.pitch];
      if (i == 0) {
        ++wrongAsD4[n.pitch];
        n.pitch = n.pitch == D4 ? E4 : D4;
      }
      running().noteSequence.addNote(n);
    }
    program::command(CMD_CHECK);
    while (running().appState.phase() == Phase::Good || running().appState.phase() == Phase::Bad) program::tick();
  }
  ASSERT_EQ(running().appState.phase(), Phase::Ready);
  const std::vector<std::string> lines = notesLines();
  ASSERT_EQ(lines.size(), asked.size());
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const uint8_t pitch = uint8_t(std::stoi(line.substr(line.find("pitch=") + 6)));
    EXPECT_NE(line.find(" asked=" + std::to_string(asked[pitch]) + " right=" +
                        std::to_string(asked[pitch] - wrongAsD4[pitch])),
              std::string::npos);
    EXPECT_EQ(line.find(" ms="), std::string::npos);  // a hearing answer has no time of its own
  }
  program::command(CMD_MENU_HISTORY);
  const auto& weak = program::log().progressDialogs[0].weakNotes;
  ASSERT_EQ(weak.size(), 1u);
  EXPECT_EQ(weak[0].title, "苦手な音　ヒアリング");
  // Level 1 starts every question on C4: the first note written D4 ten times.
  EXPECT_NE(weak[0].summary.find("よくある間違い: C4 → D4: 10回"), std::string::npos) << weak[0].summary;
}

// A hearing set at `level` in which every note is written right but those
// of `missed`, written a step higher; the number of times each was asked.
std::map<uint8_t, int> playHearingSet(int32_t level, uint8_t missed) {
  program::command(CMD_MODE_HEARING);
  running().appState.setHearingLevel(level);
  // The melodies are drawn from a clock-seeded generator: a fixed seed keeps
  // the set the same at every run.
  seedRandom(7);
  program::log().dialogScript.push_back(IDOK);
  program::command(CMD_PLAY);
  std::map<uint8_t, int> asked;
  for (int q = 0; q < 10; ++q) {
    while (running().appState.phase() == Phase::Playing) program::tick();
    for (int i = 0; i < running().noteSequence.questionCount; ++i) {
      NoteEvent n = running().noteSequence.questionNotes[size_t(i)];
      ++asked[n.pitch];
      if (n.pitch == missed) n.pitch = uint8_t(n.pitch + 1);
      running().noteSequence.addNote(n);
    }
    program::command(CMD_CHECK);
    while (running().appState.phase() == Phase::Good || running().appState.phase() == Phase::Bad) program::tick();
  }
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  return asked;
}

std::string hearingWeakSummary() {
  program::command(CMD_MENU_HISTORY);
  const auto& weak = program::log().progressDialogs.back().weakNotes;
  EXPECT_EQ(weak.size(), 1u);
  return weak.empty() ? "" : weak[0].summary;
}

TEST_F(WeakNotesFlow, APerfectSetNamesNoWeakNote) {
  playHearingSet(1, 0);
  const std::string summary = hearingWeakSummary();
  EXPECT_NE(summary.find("\n苦手な音: なし\n"), std::string::npos) << summary;
  // Every note answered right today comes back tomorrow: nothing is due.
  EXPECT_NE(summary.find("\n今日の復習: なし\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\n次の練習: 今日の復習はありません。"), std::string::npos) << summary;
}

TEST_F(WeakNotesFlow, ASetWithOnlyE4MissedNamesE4Only) {
  const std::map<uint8_t, int> asked = playHearingSet(2, E4);
  ASSERT_GE(asked.at(E4), WEAK_NOTE_LEAST_ANSWERS) << "the seeded set asks E4 too seldom to judge";
  const std::string summary = hearingWeakSummary();
  EXPECT_NE(summary.find("\n苦手な音: E4 0%\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\n今日の復習: E4\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\n次の練習: E4を「苦手な音を多く」で\n"), std::string::npos) << summary;
  // The map under the chart: E4's head red, C4 (right today, back tomorrow)
  // light blue, a note never asked hollow.
  const auto& panel = program::log().progressDialogs.back().weakNotes[0];
  EXPECT_EQ(panel.map.width, NOTE_MAP_WIDTH);
  const auto headColour = [&](uint8_t pitch) {
    const int32_t index = int32_t(std::find(WHITE_KEY_NOTES.begin(), WHITE_KEY_NOTES.end(), pitch) - WHITE_KEY_NOTES.begin());
    const MapHead head = noteMapHead(TrebleClef, index);
    return panel.map.at(head.x, head.y);
  };
  EXPECT_EQ(headColour(E4), NOTE_MAP_MISSED);
  EXPECT_EQ(headColour(60), NOTE_MAP_LEARNING);
  EXPECT_EQ(headColour(83), Pixel(rgb(255, 255, 255))) << "B5 was never asked: its head is hollow";
}

TEST_F(WeakNotesFlow, TheAidIsOfferedInTheEarTrainingAndItsSetsAreChartedApart) {
  program::command(CMD_MODE_HEARING);
  EXPECT_TRUE(menuItemState(running(), CMD_MENU_WEAK_NOTES).enabled);
  program::command(CMD_MENU_WEAK_NOTES);
  ASSERT_TRUE(running().appState.weakNotesAid());
  playHearingSet(1, 0);
  std::ifstream file(HISTORY_FILE_NAME);
  std::string line, setLine;
  while (std::getline(file, line))
    if (line.find(" hearing level=") != std::string::npos) setLine = line;
  EXPECT_NE(setLine.find(" aid=weak"), std::string::npos) << setLine;
  program::command(CMD_MENU_HISTORY);
  const auto& panels = program::log().progressDialogs.back().panels;
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].title, "ヒアリング　レベル1　苦手な音を多く");
  // While a set runs the aid stays as the set was drawn.
  program::command(CMD_PLAY);
  EXPECT_FALSE(menuItemState(running(), CMD_MENU_WEAK_NOTES).enabled);
  program::command(CMD_MENU_WEAK_NOTES);
  EXPECT_TRUE(running().appState.weakNotesAid());
  program::command(CMD_STOP);
}

TEST_F(WeakNotesFlow, GamesWithTheAidAreChartedApart) {
  playFirstStage();
  program::command(CMD_MENU_WEAK_NOTES);
  ASSERT_TRUE(running().appState.weakNotesAid());
  playFirstStage();
  std::ifstream file(HISTORY_FILE_NAME);
  std::vector<std::string> games;
  for (std::string line; std::getline(file, line);)
    if (line.find(" game score=") != std::string::npos && line.find(" notes ") == std::string::npos) games.push_back(line);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].find("aid=weak"), std::string::npos);
  EXPECT_NE(games[1].find(" aid=weak"), std::string::npos);

  program::command(CMD_MENU_HISTORY);
  const auto& panels = program::log().progressDialogs[0].panels;
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0].title, "ミニゲーム");
  EXPECT_EQ(panels[1].title, "ミニゲーム　苦手な音を多く");
  // While a game runs the aid cannot be changed.
  program::log().dialogScript.push_back(IDOK);
  program::command(CMD_PLAY);
  program::command(CMD_MENU_WEAK_NOTES);
  EXPECT_TRUE(running().appState.weakNotesAid());
  program::command(CMD_STOP);
}

}  // namespace
