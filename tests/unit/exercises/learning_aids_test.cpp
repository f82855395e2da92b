// The learning aids of the hearing exercise and the menu that offers them:
// which items are greyed and marked, the right answer shown after a wrong
// answer, and the question heard again while the answer is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <cstdio>

#include "sequence/random.h"
#include "view/progress_chart.h"
#include "shell/menu_commands.h"
#include "tests/unit/exercises/exercise_flow.h"
#include "tests/support/time_scale.h"

namespace {

using namespace flow;

// Checks the aids by what a learner would meet: menu states, pixels of the back buffer, MIDI,
// timer calls and the figures of the set. The first fixture brings a hearing set to a chosen phase
// with commands and ticks, then compares the program with an aid on and off, or before and after
// its use. The second plays sets and games to their end and follows their results through the
// history file into the progress dialog. Both rely on one running program and one recording log,
// so cases that must be independent call program::start() again, and lists are cleared before the
// step under test.
struct LearningAids : ::testing::Test {
  void SetUp() override { program::start(); }

  void startHearing() {
    program::command(CMD_MODE_HEARING);
    ASSERT_EQ(running().appState.mode(), Mode::Hearing);
  }


  // The number of staff pixels in the answer's colour.
  int answerPixels() {
    int count = 0;
    for (int y = STAFF_TOP; y < STAFF_BOTTOM; ++y)
      for (int x = STAFF_LEFT; x < STAFF_RIGHT; ++x) count += running().mainView.backBuffer().at(x, y) == ANSWER_COLOUR ? 1 : 0;
    return count;
  }

  // Whether the answer's colour outlines a head just right of where the
  // learner's note of the same time and pitch would stand.
  bool answerDrawnFor(const NoteEvent& note) {
    // The box searched lies 16 to 28 pixels right of the learner's head, while headPixels() reads
    // from 6 left to 6 right of it. The two never overlap, so ink of the one cannot pass for the
    // other.
    const Point head = notePosition(running().mainView.layout(), note);
    int inked = 0;
    for (int y = head.y - 4; y <= head.y + 4; ++y)
      for (int x = head.x + 16; x <= head.x + 28; ++x) inked += running().mainView.backBuffer().at(x, y) == ANSWER_COLOUR ? 1 : 0;
    // The box holds 13 by 9, or 117 pixels. Asking for 10 accepts a mere outline but not a few
    // stray pixels.
    return inked >= 10;
  }

  // The pixels of the box around a note's head.
  std::vector<uint32_t> headPixels(const NoteEvent& note) {
    const Point head = notePosition(running().mainView.layout(), note);
    std::vector<uint32_t> pixels;
    // Collected row by row in a fixed order, so two results can be compared directly as whole
    // pictures of the head.
    for (int y = head.y - 5; y <= head.y + 5; ++y)
      for (int x = head.x - 6; x <= head.x + 6; ++x) pixels.push_back(running().mainView.backBuffer().at(x, y));
    return pixels;
  }

  platform::MenuItemState menuState(int id) {
    // The menu is opened anew on each call, so the states asked for belong to the menu as it
    // stands after the latest command.
    program::rightPress(300, 150);
    const auto& query = program::log().popupMenuStates;
    EXPECT_TRUE(bool(query)) << "the menu was opened without its items' states";
    // With no query recorded the expectation above has already failed; a default state is returned
    // because calling an empty query would end the whole run.
    return query ? query(id) : platform::MenuItemState{};
  }
};

TEST_F(LearningAids, MenuItemsAreGreyedWhereTheyDoNotApply) {
  struct Case {
    const char* where;
    Mode mode;
    Phase phase;  // reached by playing a hearing question; Ready otherwise
    bool showAnswer, hearAgain;
  };
  // Showing the answer can be chosen anywhere in hearing mode, while hearing the question again is
  // offered only in the Input phase.
  const Case cases[] = {
      {"keyboard", Mode::Keyboard, Phase::Ready, false, false},
      {"record", Mode::Record, Phase::Ready, false, false},
      {"game", Mode::Game, Phase::Ready, false, false},
      {"hearing, no set", Mode::Hearing, Phase::Ready, true, false},
      {"hearing, question playing", Mode::Hearing, Phase::Playing, true, false},
      {"hearing, answer awaited", Mode::Hearing, Phase::Input, true, true},
      {"hearing, jingle after a wrong answer", Mode::Hearing, Phase::Bad, true, false},
  };
  // Indexed by the mode's number less one, so the order here has to follow the numbering of Mode.
  const int commands[] = {CMD_MODE_KEYBOARD, CMD_MODE_RECORD, CMD_MODE_HEARING, CMD_MODE_GAME};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // A fresh program for each case, so that no mode or phase is carried over from the case
    // before.
    program::start();
    if (c.mode != Mode::Keyboard) program::command(commands[int(c.mode) - 1]);
    if (c.phase != Phase::Ready) program::command(CMD_PLAY);
    // Bad is reached through Input as well: the question has to be played out before Check can
    // judge it.
    if (c.phase == Phase::Input || c.phase == Phase::Bad) {
      ASSERT_TRUE(tickWhile(Phase::Playing));
    }
    if (c.phase == Phase::Bad) program::command(CMD_CHECK);  // an empty staff is a wrong answer
    // Stops here if the phase was not reached, since the menu checks would then speak of another
    // situation than the one named.
    ASSERT_EQ(running().appState.phase(), c.phase);
    for (int id : {CMD_MENU_HELP, CMD_MENU_VERSION, CMD_MENU_NAMES_NONE, CMD_MENU_NAMES_LETTERS,
                   CMD_MENU_NAMES_SOLFEGE, CMD_MENU_HISTORY})
      EXPECT_TRUE(menuState(id).enabled) << id;
    EXPECT_EQ(menuState(CMD_MENU_SHOW_ANSWER).enabled, c.showAnswer);
    EXPECT_EQ(menuState(CMD_MENU_HEAR_AGAIN).enabled, c.hearAgain);
  }
}

TEST_F(LearningAids, MenuMarksFollowTheChoices) {
  startHearing();
  struct Case {
    int command;
    bool none, letters, solfege, answer;
  };
  // The rows build on each other and must stay in this order. The first sends no command and shows
  // the initial marks. The three name choices exclude one another, while the answer's mark is
  // switched on in the fourth row, survives a change of names in the fifth and is switched off in
  // the sixth.
  const Case cases[] = {
      {0, true, false, false, false},
      {CMD_MENU_NAMES_SOLFEGE, false, false, true, false},
      {CMD_MENU_NAMES_LETTERS, false, true, false, false},
      {CMD_MENU_SHOW_ANSWER, false, true, false, true},
      {CMD_MENU_NAMES_NONE, true, false, false, true},
      {CMD_MENU_SHOW_ANSWER, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    if (c.command) program::command(c.command);
    EXPECT_EQ(menuState(CMD_MENU_NAMES_NONE).checked, c.none);
    EXPECT_EQ(menuState(CMD_MENU_NAMES_LETTERS).checked, c.letters);
    EXPECT_EQ(menuState(CMD_MENU_NAMES_SOLFEGE).checked, c.solfege);
    EXPECT_EQ(menuState(CMD_MENU_SHOW_ANSWER).checked, c.answer);
  }
}

TEST_F(LearningAids, TheRightAnswerIsShownAfterAWrongAnswerOnlyWhileItsJinglePlays) {
  startHearing();
  program::command(CMD_MENU_SHOW_ANSWER);
  ASSERT_TRUE(running().appState.showAnswer());
  // A question whose wrong note lands in a space, where a hollow head has no
  // ink at its centre: the learner's note must be judged by its whole glyph.
  seedRandom(3335);
  playQuestionToInput();
  writeAnswer(false);
  // Nothing of the answer may show before Check, or the learner could read it off the staff.
  EXPECT_EQ(answerPixels(), 0);
  program::command(CMD_CHECK);
  ASSERT_EQ(running().appState.phase(), Phase::Bad);
  for (int i = 0; i < running().noteSequence.questionCount; ++i)
    EXPECT_TRUE(answerDrawnFor(running().noteSequence.questionNotes[size_t(i)])) << "question note " << i;
  // The learner's own notes stay, in black, where they were written: each
  // one's glyph is the same with the answer drawn beside it as without.
  std::vector<std::vector<uint32_t>> withAnswer;
  // Taken while the answer is drawn, to be compared with the same boxes once it is hidden.
  for (int i = 0; i < running().noteSequence.userCount(); ++i) withAnswer.push_back(headPixels(running().noteSequence.userNotes[size_t(i)]));
  // Switched on the view alone, so the phase stays Bad and the staff can be read without the
  // answer. It is switched on again below before the jingle goes on.
  running().mainView.showAnswer(false);
  for (int i = 0; i < running().noteSequence.userCount(); ++i) {
    const std::vector<uint32_t> alone = headPixels(running().noteSequence.userNotes[size_t(i)]);
    EXPECT_EQ(withAnswer[size_t(i)], alone) << "learner's note " << i;
    // Two blank boxes would also be equal, so black ink is required as well.
    EXPECT_NE(std::count(alone.begin(), alone.end(), rgb(0, 0, 0)), 0) << "learner's note " << i << " drew no ink";
  }
  running().mainView.showAnswer(true);
  EXPECT_EQ(running().appState.counter(), 1);
  EXPECT_EQ(running().appState.score(), 0);

  // Through the jingle, until the next question clears the staff.
  ASSERT_TRUE(tickWhile(Phase::Bad));
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_EQ(answerPixels(), 0);
}

TEST_F(LearningAids, NoAnswerIsShownAfterARightAnswerOrWithTheChoiceOff) {
  struct Case {
    const char* what;
    bool choice, right;
  };
  // Each case lacks one of the two conditions: the first has the aid on but a right answer, the
  // second a wrong answer but the aid off.
  for (const Case c : {Case{"right answer", true, true}, Case{"choice off", false, false}}) {
    SCOPED_TRACE(c.what);
    program::start();
    startHearing();
    if (c.choice) program::command(CMD_MENU_SHOW_ANSWER);
    playQuestionToInput();
    writeAnswer(c.right);
    // Emptied after the answer is written, so the redraws looked at below are those caused by
    // Check.
    program::log().invalidated.clear();
    program::command(CMD_CHECK);
    EXPECT_EQ(running().appState.phase(), c.right ? Phase::Good : Phase::Bad);
    EXPECT_EQ(answerPixels(), 0);
    // The staff is not even redrawn: the flow is the one without the aid.
    for (const Rect& r : program::log().invalidated) EXPECT_NE(r, (Rect{STAFF_LEFT, STAFF_TOP, STAFF_RIGHT, STAFF_BOTTOM}));
  }
}

TEST_F(LearningAids, TheSetRunsTheSameWithTheAnswerShown) {
  // Same seed, same answers: the figures, messages and timer must not differ.
  struct Run {
    std::vector<uint32_t> midi;
    std::vector<int64_t> timer;
    int32_t score;
  };
  // Plays one complete set and returns its figures. The seed is set after the menu command and
  // just before the first question, so both runs draw the same questions whatever the command did
  // before.
  auto runSet = [&](bool aid) {
    program::start();
    startHearing();
    if (aid) program::command(CMD_MENU_SHOW_ANSWER);
    seedRandom(7);
    program::log().midi.clear();
    program::log().timer.clear();
    program::log().dialogScript = {IDOK};
    for (int q = 0; q < 10; ++q) {
      playQuestionToInput();
      // Questions 0, 3, 6 and 9 are answered rightly, which mixes both jingles and gives 4 times
      // 10 points.
      writeAnswer(q % 3 == 0);
      program::command(CMD_CHECK);
      // The argument is read before the first tick, so it is Good or Bad according to the answer
      // just checked.
      EXPECT_TRUE(tickWhile(running().appState.phase()));
    }
    return Run{program::log().midi, program::log().timer, running().appState.score()};
  };
  const Run plain = runSet(false);
  const Run aided = runSet(true);
  EXPECT_EQ(aided.midi, plain.midi);
  EXPECT_EQ(aided.timer, plain.timer);
  EXPECT_EQ(aided.score, plain.score);
  // A fixed figure besides the comparisons: two runs that both went wrong in the same way would
  // otherwise agree.
  EXPECT_EQ(aided.score, 40);
}

TEST_F(LearningAids, TheQuestionIsHeardAgainWithTheSetAsItWas) {
  startHearing();
  playQuestionToInput();
  // The answer is already complete before the replay, so that the checks below can show the replay
  // leaves written notes alone.
  writeAnswer(true);
  std::vector<uint8_t> pitches;
  for (int i = 0; i < running().noteSequence.questionCount; ++i) pitches.push_back(running().noteSequence.questionNotes[size_t(i)].pitch);
  // A copy, not a reference, or the later comparison would hold the notes against themselves.
  const auto userNotes = running().noteSequence.userNotes;
  const int32_t userCount = running().noteSequence.userCount();
  // Figures that no fresh set would have, so a replay that restarted the set or counted as a
  // question would be noticed.
  forceState().counter() = 3;
  forceState().score() = 20;

  program::log().midi.clear();
  program::command(CMD_MENU_HEAR_AGAIN);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_EQ(state(CMD_CHECK), DISABLED);
  // The replay puts the set back into Playing, where the item is greyed, so a second replay cannot
  // be started on top of the first.
  EXPECT_FALSE(menuState(CMD_MENU_HEAR_AGAIN).enabled);
  ASSERT_TRUE(tickWhile(Phase::Playing));

  std::vector<uint32_t> expected;
  for (uint8_t p : pitches) {
    expected.push_back(noteOn(p));
    expected.push_back(noteOff(p));
  }
  // The same pairs of note on and note off as the question itself, and nothing else: no program
  // change and none of the learner's notes.
  EXPECT_EQ(program::log().midi, expected);
  EXPECT_EQ(running().appState.phase(), Phase::Input);
  EXPECT_EQ(transportButtons(), (Buttons{DISABLED, ENABLED, ENABLED}));
  EXPECT_EQ(running().appState.counter(), 3);
  EXPECT_EQ(running().appState.score(), 20);
  EXPECT_EQ(running().noteSequence.userCount(), userCount);
  EXPECT_EQ(running().noteSequence.userNotes, userNotes);
  EXPECT_FALSE(running().noteSequence.hasCompiled);

  // Check still judges the same question.
  program::command(CMD_CHECK);
  EXPECT_EQ(running().appState.phase(), Phase::Good);
  // The forced 20 plus 10 for a right answer. Had the replay drawn a new question, the notes
  // written before it would hardly fit.
  EXPECT_EQ(running().appState.score(), 30);
}

TEST_F(LearningAids, StopDuringTheReplayEndsTheSetAsDuringAQuestion) {
  startHearing();
  playQuestionToInput();
  program::command(CMD_MENU_HEAR_AGAIN);
  // One tick into the replay, so that Stop meets it under way.
  program::tick();
  program::log().midi.clear();
  program::command(CMD_STOP);
  EXPECT_EQ(program::log().midi, (std::vector<uint32_t>{ALL_NOTES_OFF}));
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(transportButtons(), (Buttons{ENABLED, DISABLED, DISABLED}));
  EXPECT_FALSE(program::log().timerArmed);
  EXPECT_TRUE(program::log().dialogs.empty());
}

TEST_F(LearningAids, TheQuestionAgainIsRefusedOutsideTheAnswersWait) {
  struct Case {
    const char* where;
    bool hearing, play, toInput;
  };
  for (const Case c : {Case{"keyboard mode", false, false, false}, Case{"no set", true, false, false},
                       Case{"question playing", true, true, false}}) {
    SCOPED_TRACE(c.where);
    program::start();
    if (c.hearing) startHearing();
    if (c.play) program::command(CMD_PLAY);
    // Ready or Playing, depending on the case; the refused command has to leave whichever it was.
    const Phase phase = running().appState.phase();
    program::log().midi.clear();
    // Cleared after Play, whose own timer call would otherwise look like an effect of the command.
    program::log().timer.clear();
    program::command(CMD_MENU_HEAR_AGAIN);
    EXPECT_EQ(running().appState.phase(), phase);
    EXPECT_TRUE(program::log().midi.empty());
    EXPECT_TRUE(program::log().timer.empty());
  }
}

}  // namespace

namespace {

using namespace flow;

struct ProgressRecord : ::testing::Test {
  void SetUp() override {
    // The file outlives the program, so a record left by an earlier run would spoil the counts. It
    // goes before the start, and removing a file that does not exist does no harm.
    std::remove(HISTORY_FILE_NAME);
    program::start();
  }
  void TearDown() override { std::remove(HISTORY_FILE_NAME); }

  void tickUntilReady(int limit = 400) {
    for (int i = 0; i < limit && running().appState.phase() != Phase::Ready; ++i) program::tick();
  }

  // A whole set answered with Check at once (an empty staff is always wrong)
  // except for the questions listed as right.
  void finishHearingSet(int32_t level, int rightAnswers) {
    program::command(CMD_MODE_HEARING);
    running().appState.setHearingLevel(level);
    // Appended and not assigned, so each set played in a test adds the one OK that closes its own
    // result dialog.
    program::log().dialogScript.push_back(IDOK);
    program::command(CMD_PLAY);
    for (int q = 0; q < 10; ++q) {
      while (running().appState.phase() == Phase::Playing) program::tick();
      // The right answers are the first ones of the set: with 7, questions 0 to 6 get the
      // question's notes and 7 to 9 are checked on an empty staff, which gives 70 points.
      if (q < rightAnswers)
        for (int i = 0; i < running().noteSequence.questionCount; ++i) running().noteSequence.addNote(running().noteSequence.questionNotes[size_t(i)]);
      program::command(CMD_CHECK);
      while (running().appState.phase() == Phase::Good || running().appState.phase() == Phase::Bad) program::tick();
    }
  }
};

TEST_F(ProgressRecord, FinishedSetsAndGamesAreRecordedAndStoppedSetsAreNot) {
  finishHearingSet(2, 7);
  ASSERT_EQ(running().appState.phase(), Phase::Ready);

  // A set given up with Stop leaves no line.
  program::command(CMD_PLAY);
  program::tick();
  program::command(CMD_STOP);

  program::command(CMD_MODE_GAME);
  program::log().dialogScript.push_back(IDOK);
  program::command(CMD_PLAY);
  for (int i = 0; i < 10; ++i) program::tick();
  // Forced to a known value, so the entry can be checked without playing the game for points.
  forceState().score() = 800;
  // In the game Stop is an ordinary end that leaves an entry, unlike in the hearing set above.
  program::command(CMD_STOP);

  const std::vector<ProgressEntry> record = readProgress();
  // Three things were started but only two entries may exist, the stopped set being the one left
  // out.
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(record[0].kind, ProgressKind::Hearing);
  EXPECT_EQ(record[0].level, 2);
  EXPECT_EQ(record[0].score, 70);
  EXPECT_EQ(record[1].kind, ProgressKind::Game);
  EXPECT_EQ(record[1].score, 800);
  EXPECT_EQ(record[1].stage, 1);
  // Date, T, time and zone offset, as in 2026-12-20T14:05:09+09:00, take 10 + 1 + 8 + 6 = 25
  // characters.
  for (const ProgressEntry& entry : record) EXPECT_EQ(entry.when.size(), 25u) << entry.when;
}

TEST_F(ProgressRecord, TheDialogShowsOnePanelASeriesOrSaysNothingIsRecorded) {
  program::command(CMD_MENU_HISTORY);
  ASSERT_EQ(program::log().progressDialogs.size(), 1u);
  EXPECT_TRUE(program::log().progressDialogs[0].panels.empty());
  EXPECT_EQ(program::log().progressDialogs[0].emptyText, NO_PROGRESS_TEXT);

  // Level 3 is played before level 1, yet level 1 is expected first: the panels go by level, not
  // by the order of play.
  finishHearingSet(3, 2);
  finishHearingSet(3, 5);
  finishHearingSet(1, 1);
  program::command(CMD_MENU_HISTORY);
  ASSERT_EQ(program::log().progressDialogs.size(), 2u);
  const auto& panels = program::log().progressDialogs[1].panels;
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0].title, "ヒアリング　レベル1");
  EXPECT_EQ(panels[0].summary, "最高 10点　最新 10点　1回");
  EXPECT_EQ(panels[1].title, "ヒアリング　レベル3");
  EXPECT_EQ(panels[1].summary, "最高 50点　最新 50点　2回");
  EXPECT_EQ(panels[1].chart.width, PROGRESS_CHART_WIDTH);
}

// A figure of this process from /proc/self/status, in KiB.
long statusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  // The colon is compared too, so a field whose name merely begins the same does not match. The
  // conversion skips the blanks before the number and stops at the unit behind it.
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, field.size() + 1, field + ":") == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// 100 MB of record, a million lines (a later version's extra field makes each
// 100 bytes), the last a game with the highest score a line can hold: the
// dialog opens at once, in little memory, and draws that score.
TEST_F(ProgressRecord, AHugeRecordOpensAtOnceInLittleMemory) {
  constexpr int LINES = 1000000, LINE_BYTES = 100, CHUNK = 1000;
  // The 7 stands for the six characters of " note=" and the line break. A line of 50 characters
  // gets 43 times x, and 50 + 6 + 43 + 1 makes 100. The line may have at most 93 characters, as
  // the count is unsigned and would wrap below zero.
  auto padded = [](std::string line) { return line + " note=" + std::string(LINE_BYTES - 7 - line.size(), 'x') + "\n"; };
  std::string chunk;
  for (int i = 0; i < CHUNK; ++i)
    chunk += padded(i % 10 == 9 ? "2026-12-20T14:15:00+09:00 game score=" + std::to_string(1000 + i) + " stage=2"
                                : "2026-12-20T14:05:09+09:00 hearing level=3 score=80");
  ASSERT_EQ(chunk.size(), size_t(CHUNK * LINE_BYTES));
  {
    // The inner block closes the file, so that everything is written out before the dialog reads
    // it.
    std::ofstream file(HISTORY_FILE_NAME, std::ios::binary);
    for (int i = 0; i < LINES / CHUNK; ++i) file.write(chunk.data(), std::streamsize(chunk.size()));
    file << padded("2026-12-20T14:20:00+09:00 game score=2147483647 stage=3");
    ASSERT_TRUE(file.good());
  }
  chunk = std::string();
  // From here the peak is the resident size now, and grows only with what the dialog takes.
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const long before = statusKiB("VmRSS");
  ASSERT_GT(before, 0);
  const auto start = std::chrono::steady_clock::now();
  program::command(CMD_MENU_HISTORY);
  const auto took = std::chrono::steady_clock::now() - start;
  // The highest resident size since the reset less the size before the command: what opening the
  // dialog took at its worst, even if it was given back at once.
  const long grown = statusKiB("VmHWM") - before;
  EXPECT_LT(took, std::chrono::milliseconds(100) * test_support::timeScale());
  // Six MiB against a file of 100 MB, so reading the whole record into memory would fail here.
  if (test_support::memoryIsMeasurable()) EXPECT_LT(grown, 6 * 1024) << "KiB";
  ASSERT_EQ(program::log().progressDialogs.size(), 1u);
  const auto& panels = program::log().progressDialogs[0].panels;
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[1].title, "ミニゲーム");
  // Searching backwards from position 0 is a test for the beginning only; the count that follows
  // in the summary is left open.
  EXPECT_EQ(panels[1].summary.rfind("最高 2147483647点　最新 2147483647点（ステージ3）", 0), 0u) << panels[1].summary;
  const int32_t top = chartTopFor(INT32_MAX);
  const ChartPoint latest = chartPoint(PROGRESS_CHART_POINTS - 1, PROGRESS_CHART_POINTS, INT32_MAX, top);
  // The largest possible score has to lie as high as the top of the scale itself, which would not
  // hold if the arithmetic overflowed.
  EXPECT_EQ(latest.y, chartPoint(0, 1, top, top).y);
  EXPECT_EQ(panels[1].chart.at(latest.x, latest.y), CHART_LATEST);
  std::fprintf(stderr, "opened in %.1f ms, the peak grew by %ld KiB\n",
               std::chrono::duration<double, std::milli>(took).count(), grown);
}

TEST_F(ProgressRecord, PanelsGiveBestLatestAndCountPerSeries) {
  // Entries of both series are mixed in order of time, and neither series ends with its best
  // score, so best and latest cannot be confused. The stage in the summary belongs to the latest
  // game (1), not to the best one (3).
  const std::vector<ProgressEntry> entries = {
      {"2026-12-01T10:00:00+09:00", ProgressKind::Game, 0, 4200, 2},
      {"2026-12-02T10:00:00+09:00", ProgressKind::Hearing, 5, 90, 0},
      {"2026-12-03T10:00:00+09:00", ProgressKind::Game, 0, 9100, 3},
      {"2026-12-04T10:00:00+09:00", ProgressKind::Game, 0, 1500, 1},
      {"2026-12-05T10:00:00+09:00", ProgressKind::Hearing, 5, 60, 0},
  };
  const auto panels = progressPanels(entries);
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0].title, "ヒアリング　レベル5");
  EXPECT_EQ(panels[0].summary, "最高 90点　最新 60点　2回");
  EXPECT_EQ(panels[1].title, "ミニゲーム");
  EXPECT_EQ(panels[1].summary, "最高 9100点　最新 1500点（ステージ1）　3回");
}

}  // namespace
