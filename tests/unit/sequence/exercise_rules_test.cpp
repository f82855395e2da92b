// The judging rules of the exercises: the hearing answer check, the game's
// key judgement and its pace schedule.
#include <gtest/gtest.h>

#include <vector>

#include "sequence/mini_game.h"
#include "tests/support/program.h"

namespace {

// The question is written straight into the shared noteSequence instead of being generated, so the
// answers can be set against known notes, starting at 0, 32, 64, 96 and 128.
struct AnswerCheck : ::testing::Test {
  // The question 60 62 64 65 67 in half notes.
  void SetUp() override {
    program::restart();
    const uint8_t pitches[] = {60, 62, 64, 65, 67};
    for (int i = 0; i < 5; ++i) running().noteSequence.questionNotes[size_t(i)] = {uint16_t(32 * i), 32, pitches[i], 0};
    running().noteSequence.questionCount = 5;
  }
};

TEST_F(AnswerCheck, TheAnswerMustMatchNoteByNote) {
  using Answer = std::vector<NoteEvent>;
  const Answer right = {{0, 32, 60, 0}, {32, 32, 62, 0}, {64, 32, 64, 0}, {96, 32, 65, 0}, {128, 32, 67, 0}};
  struct Case {
    const char* name;
    Answer answer;
    bool accepted;
  };
  auto with = [&](auto change) {
    Answer a = right;
    change(a);
    return a;
  };
  const Case cases[] = {
      {"the question itself", right, true},
      {"other lengths",
       with([](Answer& a) {
         // The first note now runs to 64, past the second's start at 32, and the answer is still
         // accepted: lengths aren't compared.
         a[0].length = 64;
         a[3].length = 16;
       }),
       true},
      {"an extra note at the end", with([](Answer& a) { a.push_back({160, 32, 69, 0}); }), false},
      {"a second note at the same time", with([](Answer& a) { a.insert(a.begin() + 2, {64, 32, 67, 0}); }), false},
      {"a note missing", with([](Answer& a) { a.pop_back(); }), false},
      {"a note a column late", with([](Answer& a) { a[4].time = 144; }), false},
      {"a wrong pitch", with([](Answer& a) { a[1].pitch = 64; }), false},
      {"an accidental", with([](Answer& a) { a[2].accidentals = 1; }), false},
      {"a chord in place of a note",
       with([](Answer& a) {
         // Dropping the last note keeps the count at five, so the refusal can't come from the
         // number of notes: the second is now 64 at time 0, where the question has 62 at 32.
         a.pop_back();
         a.insert(a.begin() + 1, {0, 32, 64, 0});
       }),
       false},
      {"nothing written", {}, false},
  };
  for (const Case& c : cases) {
    // The sequence is shared by the cases, so it is emptied first. Each note must then go in, or a
    // refusal could come from an incomplete answer.
    running().noteSequence.clear();
    for (const NoteEvent& n : c.answer) ASSERT_TRUE(running().noteSequence.addNote(n)) << c.name;
    EXPECT_EQ(running().noteSequence.checkAnswer(), c.accepted) << c.name;
  }
}

TEST(QuestionLength, FollowsTheHearingLevel) {
  program::restart();
  const int32_t expected[] = {5, 5, 5, 7, 7};
  for (int32_t level = 1; level <= 5; ++level) {
    forceState().hearingLevel() = level;
    EXPECT_EQ(running().noteSequence.questionLength(), expected[level - 1]) << level;
  }
}

TEST(GameJudgement, HitsScoreAndMissesHalveTheNextHit) {
  program::restart();
  struct Step {
    int32_t judgement;
    Phase phase;
    int32_t score, missed;
  };
  // The steps share one state and run in order. Before a miss a hit adds 100 (1000 to 1100);
  // afterwards both hits add 50 (1150, then 1200). missed stays at 1 through hits, a rest and a
  // second miss, so it marks a miss rather than counting them.
  forceState().score() = 1000;
  const Step steps[] = {
      {Hit, Phase::Good, 1100, 0},
      {Rest, Phase::Playing, 1100, 0},
      {Miss, Phase::Bad, 1100, 1},
      {Rest, Phase::Playing, 1100, 1},  // a rest neither scores nor forgives the miss
      {Hit, Phase::Good, 1150, 1},
      {Hit, Phase::Good, 1200, 1},
      {Miss, Phase::Bad, 1200, 1},
  };
  for (const Step& s : steps) {
    running().appState.applyGameJudgement(s.judgement);
    EXPECT_EQ(running().appState.phase(), s.phase);
    EXPECT_EQ(running().appState.score(), s.score);
    EXPECT_EQ(running().appState.missed(), s.missed);
  }
}

TEST(GamePace, TheScheduleActsAtItsSixCounts) {
  struct Case {
    int32_t counter, score;
    bool endGame;
    uint32_t interval;
    bool newStream;
  };
  // An interval of 0 means no change. The gates at 54 and 118 must be exceeded: 3500 ends the game
  // and 3501 goes on, 8000 ends it and 8050 goes on. At 182 it ends with 0 or 20000 points alike.
  const Case cases[] = {
      {1, 0, false, 0, false},      {31, 0, false, 0, false},      {32, 0, false, 1800, false},
      {33, 0, false, 0, false},     {54, 3500, true, 0, false},    {54, 3501, false, 1600, true},
      {54, 3600, false, 1600, true}, {54, 0, true, 0, false},      {96, 0, false, 1300, false},
      {118, 8000, true, 0, false},  {118, 8050, false, 1000, true}, {118, 100000, false, 1000, true},
      {160, 0, false, 700, false},  {182, 0, true, 0, false},      {182, 20000, true, 0, false},
      {183, 0, false, 0, false},    {117, 0, false, 0, false},     {0, 0, false, 0, false},
  };
  for (const Case& c : cases) {
    const PaceAction a = gamePaceStep(c.counter, c.score);
    EXPECT_EQ(a.endGame, c.endGame) << c.counter << "/" << c.score;
    EXPECT_EQ(a.newIntervalMs, c.interval) << c.counter << "/" << c.score;
    EXPECT_EQ(a.newStream, c.newStream) << c.counter << "/" << c.score;
  }
}

TEST(GamePace, AWholeGameLasts256point8Seconds) {
  // Tick by tick: each tick comes one current interval after the one before.
  uint32_t interval = FIRST_GAME_INTERVAL_MS;
  uint64_t total = 0;
  int32_t counter = 0;
  int streams = 0;
  for (;;) {
    total += interval;
    // 20000 points clear both gates, so the game runs to its last count.
    const PaceAction a = gamePaceStep(++counter, 20000);
    if (a.endGame) break;
    // A new interval applies from the next tick, since this tick's wait is already in total.
    if (a.newIntervalMs != 0) interval = a.newIntervalMs;
    if (a.newStream) ++streams;
  }
  EXPECT_EQ(counter, 182);
  // The first 32 ticks take 64000 ms; then 22 at 1800, 42 at 1600, 22 at 1300, 42 at 1000 and 22
  // at 700 add 192800.
  EXPECT_EQ(total, 256800u);
  EXPECT_EQ(streams, 2);
}

}  // namespace

namespace {

TEST(GameStage, TheStageReachedFollowsTheGatesPassed) {
  struct Case {
    int32_t counter, score, stage;
  };
  // On a gate's own count the score decides: 54 is stage 1 with 3500 and stage 2 with 3600. Past
  // it the count is enough, as 55 with 0 points shows, because failing the gate would have ended
  // the game.
  const Case cases[] = {
      {0, 0, 1},      {53, 9000, 1},   {54, 3500, 1},    {54, 3600, 2},     {55, 0, 2},
      {117, 0, 2},    {118, 8000, 2},  {118, 8100, 3},   {119, 0, 3},       {182, 20000, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gameStageReached(c.counter, c.score), c.stage) << c.counter << " ticks, " << c.score << " points";
}

}  // namespace
