// A whole hearing set: ten questions played tick by tick, answered and
// checked, the jingles, and the result dialog at the end.
#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/exercises/exercise_flow.h"

namespace {

using namespace flow;

// Drives the program as a user would, with commands and ticks, and compares the phase, the
// transport buttons and the recorded MIDI, timer and dialog traffic with exact expectations. A
// question runs from Playing to Input, the answer is written straight into the note sequence, and
// Check leads through a Good or Bad jingle to the next question or, after the tenth, to Ready and
// the score dialog. The recording log is shared by all steps, so the tests clear a list just
// before the step whose output they compare. The remaining tests press Stop at different points of
// a set, or Play while a key is held.
struct HearingSet : ::testing::Test {
  void SetUp() override {
    program::start();
    program::command(CMD_MODE_HEARING);
    ASSERT_EQ(running().appState.mode(), Mode::Hearing);
  }

  // Ticks until the phase leaves `phase`; the ticks needed, or -1 past `limit`.
  int tickWhile(Phase phase, int limit = 40) {
    // The phase is looked at only after a tick, so the smallest result is 1, and the tick that
    // changes the phase is counted.
    for (int ticks = 1; ticks <= limit; ++ticks) {
      program::tick();
      if (running().appState.phase() != phase) return ticks;
    }
    return -1;
  }

  std::vector<uint8_t> questionPitches() {
    std::vector<uint8_t> pitches;
    for (int i = 0; i < running().noteSequence.questionCount; ++i) pitches.push_back(running().noteSequence.questionNotes[size_t(i)].pitch);
    return pitches;
  }

  // The answer as the staff would take it: the question's pitches, as
  // quarter notes (lengths do not count), or with one pitch off.
  void writeAnswer(bool right) {
    for (int i = 0; i < running().noteSequence.questionCount; ++i) {
      NoteEvent n = running().noteSequence.questionNotes[size_t(i)];
      n.length = unitsOf(NoteLength::Quarter);
      // Raises the third note by one and leaves its time alone, so the answer has the right number
      // of notes and a single wrong pitch.
      if (!right && i == 2) n.pitch = uint8_t(n.pitch + 1);
      ASSERT_TRUE(running().noteSequence.addNote(n));
    }
  }

  // Plays the current question to its end and checks its sound.
  void playQuestionToInput() {
    // Read before the ticks, so that the MIDI is compared with the question as it stood when it
    // began.
    const auto pitches = questionPitches();
    program::log().midi.clear();
    // Drops what earlier steps logged, such as the 0 that Play itself puts in the timer list.
    program::log().timer.clear();
    const int ticks = tickWhile(Phase::Playing);
    // One tick for each note and one more that ends the question: seven pitches take eight ticks.
    ASSERT_EQ(ticks, int(pitches.size()) + 1);
    std::vector<uint32_t> expected;
    for (uint8_t p : pitches) {
      expected.push_back(noteOn(p));
      expected.push_back(noteOff(p));
    }
    EXPECT_EQ(program::log().midi, expected);
    // Each tick leaves one timer entry. Seven pitches give seven times 1024, and the eighth tick
    // disarms the timer, because the program then waits for the learner and not for time.
    std::vector<int64_t> timer(pitches.size(), 1024);
    timer.push_back(recording::DISARMED);
    EXPECT_EQ(program::log().timer, timer);
    EXPECT_EQ(running().appState.phase(), Phase::Input);
    EXPECT_EQ(transportButtons(), (Buttons{DISABLED, ENABLED, ENABLED}));
  }
};

TEST_F(HearingSet, TenQuestionsMakeASetWithItsResult) {
  running().appState.setHearingLevel(4);
  EXPECT_EQ(transportButtons(), (Buttons{ENABLED, DISABLED, DISABLED}));
  program::log().timer.clear();
  program::command(CMD_PLAY);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_EQ(running().appState.counter(), 0);
  EXPECT_EQ(running().appState.score(), 0);
  EXPECT_EQ(transportButtons(), (Buttons{DISABLED, ENABLED, DISABLED}));
  EXPECT_EQ(program::log().timer, (std::vector<int64_t>{0}));

  // Seven right answers at 10 points each make the 70 expected below. The last answer is wrong, so
  // the set also has to end correctly out of a Bad jingle.
  const bool rightAnswers[10] = {true, true, false, true, true, false, true, true, true, false};
  struct Shown {
    Phase phase;
    Buttons buttons;
    bool statusRedrawn;
  } shown{};
  // Samples the state at the moment the dialog opens. Looking after the loop would not tell
  // whether the set ended before the dialog or only once it was closed.
  program::log().onDialogShown = [&](const recording::DialogRecord&) {
    shown = {running().appState.phase(), transportButtons(), statusLineRedrawn()};
  };
  // The dialog gets Cancel first and OK second. Only one dialog may be recorded, so Cancel must
  // leave the same one open.
  program::log().dialogScript = {IDCANCEL, IDOK};

  for (int q = 0; q < 10; ++q) {
    SCOPED_TRACE(q);
    EXPECT_EQ(running().noteSequence.userCount(), 0);  // the last answer is cleared
    EXPECT_EQ(running().noteSequence.questionCount, 7);
    playQuestionToInput();
    program::tick();  // a tick while the answer is written changes nothing
    EXPECT_EQ(running().appState.phase(), Phase::Input);

    writeAnswer(rightAnswers[q]);
    // Cleared after the question's notes, so that the first message found later is the one that
    // opens the jingle.
    program::log().midi.clear();
    program::command(CMD_CHECK);
    EXPECT_EQ(running().appState.phase(), rightAnswers[q] ? Phase::Good : Phase::Bad);
    EXPECT_EQ(running().appState.counter(), q + 1);
    EXPECT_EQ(transportButtons(), (Buttons{DISABLED, ENABLED, DISABLED}));

    program::log().invalidated.clear();
    EXPECT_EQ(tickWhile(running().appState.phase()), 4);  // the jingle's four ticks
    // The low byte 0xC0 is a MIDI program change and the next byte is the program: 0x0B, or 11,
    // after a right answer and 0x14, or 20, after a wrong one.
    const uint32_t jingleProgram = rightAnswers[q] ? 0x0BC0 : 0x14C0;
    ASSERT_FALSE(program::log().midi.empty());
    EXPECT_EQ(program::log().midi.front(), jingleProgram);
    // The tick that ends a jingle already starts the next question. The tenth has no successor and
    // is checked after the loop.
    if (q < 9) {
      EXPECT_EQ(running().appState.phase(), Phase::Playing);
      EXPECT_EQ(transportButtons(), (Buttons{DISABLED, ENABLED, DISABLED}));
      EXPECT_TRUE(program::log().dialogs.empty());
    }
  }

  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(running().appState.score(), 70);
  EXPECT_EQ(transportButtons(), (Buttons{ENABLED, DISABLED, DISABLED}));
  ASSERT_EQ(program::log().dialogs.size(), 1u);
  const auto& d = program::log().dialogs[0];
  EXPECT_EQ(d.templateName, "IDD_HEARING_SCORE");
  EXPECT_EQ(d.items.at(1023), "4");
  EXPECT_EQ(d.items.at(1025), "70");
  EXPECT_EQ(d.items.at(1026), "もうちょっとだ！　　ガンバって！！");
  EXPECT_TRUE(d.ended);  // cancel was ignored, OK closed it
  // The set was over before the dialog opened.
  EXPECT_EQ(shown.phase, Phase::Ready);
  EXPECT_EQ(shown.buttons, (Buttons{ENABLED, DISABLED, DISABLED}));
  EXPECT_TRUE(shown.statusRedrawn);
  EXPECT_FALSE(program::log().timerArmed);
}

TEST_F(HearingSet, StopMidSetShowsNoDialogAndTheNextPlayStartsAfresh) {
  program::command(CMD_PLAY);
  for (int q = 0; q < 3; ++q) {
    playQuestionToInput();
    writeAnswer(true);
    program::command(CMD_CHECK);
    ASSERT_EQ(tickWhile(Phase::Good), 4);
  }
  EXPECT_EQ(running().appState.score(), 30);
  // A note has to be sounding when Stop comes, otherwise the silencing message would prove little.
  program::tick();  // the fourth question is under way
  ASSERT_EQ(running().appState.phase(), Phase::Playing);
  program::log().midi.clear();
  program::command(CMD_STOP);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(transportButtons(), (Buttons{ENABLED, DISABLED, DISABLED}));
  // No PIANO message follows here, unlike Stop during a jingle, since a question does not change
  // the instrument.
  EXPECT_EQ(program::log().midi, (std::vector<uint32_t>{ALL_NOTES_OFF}));
  EXPECT_FALSE(program::log().timerArmed);
  EXPECT_EQ(running().noteSequence.compiledList(), nullptr);
  // Late ticks must neither revive the stopped set nor open its result.
  for (int i = 0; i < 3; ++i) program::tick();
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_TRUE(program::log().dialogs.empty());

  program::command(CMD_PLAY);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  // Three checked answers and 30 points stood here before Stop; both figures have to start again
  // from zero.
  EXPECT_EQ(running().appState.counter(), 0);
  EXPECT_EQ(running().appState.score(), 0);
  playQuestionToInput();
}

TEST_F(HearingSet, StopInTheInputPhaseAbandonsTheSet) {
  program::command(CMD_PLAY);
  playQuestionToInput();
  program::command(CMD_STOP);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(transportButtons(), (Buttons{ENABLED, DISABLED, DISABLED}));
  EXPECT_TRUE(program::log().dialogs.empty());
}

TEST_F(HearingSet, StopDuringAJingleReselectsThePiano) {
  program::command(CMD_PLAY);
  playQuestionToInput();
  writeAnswer(false);
  program::command(CMD_CHECK);
  program::log().midi.clear();
  program::tick();  // the Bad jingle's organ and its first note go out
  ASSERT_EQ(program::log().midi.front(), 0x14C0u);
  program::log().midi.clear();
  program::command(CMD_STOP);
  // The order counts: the notes are silenced first, then the jingle's instrument is replaced by
  // the piano.
  EXPECT_EQ(program::log().midi, (std::vector<uint32_t>{ALL_NOTES_OFF, PIANO}));
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_TRUE(program::log().dialogs.empty());

  // The next set's question sounds with the piano, with no further change.
  program::log().midi.clear();
  program::command(CMD_PLAY);
  // The helper compares the complete MIDI list, so a program change among the question's notes
  // would fail it.
  playQuestionToInput();
}

TEST_F(HearingSet, PlayWhileAKeySoundsDoesNothing) {
  program::press(whiteKeyX(60), WHITE_KEY_Y);
  ASSERT_EQ(running().midiOut.activity(), KeyHeld);
  // Pressing the key may itself log redraws and timer calls; they are dropped so that only the
  // effect of Play is judged.
  program::log().invalidated.clear();
  program::log().timer.clear();
  program::command(CMD_PLAY);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  // Still zero, so the refused Play did not even make up a question.
  EXPECT_EQ(running().noteSequence.questionCount, 0);
  EXPECT_TRUE(program::log().timer.empty());
  EXPECT_FALSE(statusLineRedrawn());
  program::release(whiteKeyX(60), WHITE_KEY_Y);
}

}  // namespace
