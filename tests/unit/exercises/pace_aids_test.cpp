// The aids for reading at the learner's own pace: the ear training's
// answers played on the keys, and the key's tonic chord before each question.
#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/exercises/exercise_flow.h"

namespace {

using namespace flow;

void computerKeyDown(int key) { program::keyDown(Key(key)); }
void computerKeyUp(int key) { program::keyUp(Key(key)); }

constexpr uint32_t chordOn(uint8_t p) { return 0x90u | (uint32_t(p) << 8) | (96u << 16); }
constexpr uint32_t chordOff(uint8_t p) { return 0x80u | (uint32_t(p) << 8) | (96u << 16); }

struct HearingAids : ::testing::Test {
  void SetUp() override {
    program::start();
    program::command(CMD_MODE_HEARING);
  }

  // The messages and the timer of the list that plays now, ticked to its end.
  void playToInput() {
    program::log().midi.clear();
    program::log().timer.clear();
    ASSERT_TRUE(tickWhile(Phase::Playing));
    ASSERT_EQ(running().appState.phase(), Phase::Input);
  }

  std::vector<uint32_t> questionMessages() const {
    std::vector<uint32_t> messages;
    for (int i = 0; i < running().noteSequence.questionCount; ++i) {
      messages.push_back(noteOn(running().noteSequence.questionNotes[size_t(i)].pitch));
      messages.push_back(noteOff(running().noteSequence.questionNotes[size_t(i)].pitch));
    }
    return messages;
  }

  // The chord on `root`, released together a half note later, then the question.
  std::vector<uint32_t> withTonic(uint8_t root) const {
    std::vector<uint32_t> messages = {chordOn(root),  chordOn(uint8_t(root + 4)),  chordOn(uint8_t(root + 7)),
                                      chordOff(root), chordOff(uint8_t(root + 4)), chordOff(uint8_t(root + 7))};
    for (uint32_t m : questionMessages()) messages.push_back(m);
    return messages;
  }
};

TEST_F(HearingAids, WithoutTheTonicAidAQuestionStartsOnItsFirstNote) {
  program::command(CMD_PLAY);
  playToInput();
  EXPECT_EQ(program::log().midi, questionMessages());
}

TEST_F(HearingAids, TheTonicChordComesBeforeEachQuestionAndWhenItIsHeardAgain) {
  program::command(CMD_MENU_TONIC);
  ASSERT_TRUE(running().appState.tonicFirst());
  struct Case {
    int32_t clef, level;
  };
  for (const Case c : {Case{TrebleClef, 1}, Case{TrebleClef, 5}, Case{BassClef, 3}, Case{GrandStaff, 4}}) {
    SCOPED_TRACE(testing::Message() << "clef " << c.clef << " level " << c.level);
    program::command(CMD_STOP);
    ASSERT_TRUE(running().appState.setClef(c.clef) || running().appState.clef() == c.clef);
    running().appState.setHearingLevel(c.level);
    program::command(CMD_PLAY);
    playToInput();
    // C major's tonic at or below the first note: the first note is heard
    // within the octave above the chord's root.
    const uint8_t first = running().noteSequence.questionNotes[0].pitch;
    const uint8_t root = uint8_t(first - (first % 12));
    EXPECT_EQ(program::log().midi, withTonic(root));
    // Struck together, held a half note, a quarter's rest, then the question
    // at its own pace.
    ASSERT_GE(program::log().timer.size(), 3u);
    EXPECT_EQ(program::log().timer[0], 1024);
    EXPECT_EQ(program::log().timer[1], 512);
    EXPECT_EQ(program::log().timer[2], 1024);

    // Heard again: the same chord and question, and the question still waits.
    program::command(CMD_MENU_HEAR_AGAIN);
    playToInput();
    EXPECT_EQ(program::log().midi, withTonic(root));
  }
}

TEST_F(HearingAids, KeysPlayedWhileTheAnswerIsAwaitedWriteItAsHalfNotes) {
  program::command(CMD_MENU_ANSWER_KEYS);
  ASSERT_TRUE(running().appState.answerOnKeys());
  program::command(CMD_PLAY);
  playToInput();
  // The mouse on the keys, and the computer keyboard (A plays C4).
  for (int i = 0; i < running().noteSequence.questionCount; ++i) {
    const uint8_t pitch = running().noteSequence.questionNotes[size_t(i)].pitch;
    if (i % 2 == 0 || pitch < 60 || pitch > 77) {
      pressKey(pitch);
      continue;
    }
    static const int WHITE_KEYS_FROM_C4[] = {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', int(Key::Semicolon), int(Key::Apostrophe)};
    static const int SEMITONES[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17};
    for (size_t k = 0; k < std::size(SEMITONES); ++k)
      if (60 + SEMITONES[k] == pitch) {
        computerKeyDown(WHITE_KEYS_FROM_C4[k]);
        computerKeyUp(WHITE_KEYS_FROM_C4[k]);
      }
  }
  ASSERT_EQ(running().noteSequence.userCount(), running().noteSequence.questionCount);
  for (int i = 0; i < running().noteSequence.userCount(); ++i) {
    const NoteEvent& written = running().noteSequence.userNotes[size_t(i)];
    EXPECT_EQ(written.time, i * 32);
    EXPECT_EQ(written.length, unitsOf(NoteLength::Half));
  }
  // Past the last guide line nothing more is written; Backspace takes the
  // last note back and the next key writes in its place.
  pressKey(60);
  EXPECT_EQ(running().noteSequence.userCount(), running().noteSequence.questionCount);
  const uint8_t last = running().noteSequence.userNotes[size_t(running().noteSequence.userCount() - 1)].pitch;
  program::keyDown(Key::Backspace);
  EXPECT_EQ(running().noteSequence.userCount(), running().noteSequence.questionCount - 1);
  pressKey(last);
  EXPECT_EQ(running().noteSequence.userCount(), running().noteSequence.questionCount);
  program::command(CMD_CHECK);
  EXPECT_EQ(running().appState.phase(), Phase::Good);
  EXPECT_EQ(running().appState.score(), POINTS_PER_RIGHT_ANSWER);
}

TEST_F(HearingAids, KeysWriteNothingWithoutTheAidOrOutsideTheAnswer) {
  struct Case {
    const char* what;
    bool aid;
    bool toInput;
    uint8_t key;
  };
  const Case cases[] = {
      {"the aid off", false, true, 60},
      {"a black key", true, true, 61},
      {"no question asked yet", true, false, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program::start();
    program::command(CMD_MODE_HEARING);
    forceState().answerOnKeys() = c.aid;
    if (c.toInput) {
      program::command(CMD_PLAY);
      playToInput();
    }
    program::log().midi.clear();
    computerKeyDown(c.key == 61 ? 'W' : 'A');
    computerKeyUp(c.key == 61 ? 'W' : 'A');
    EXPECT_EQ(running().noteSequence.userCount(), 0);
    // The key still sounds, as in every mode (released by a note-on of velocity 0).
    EXPECT_EQ(program::log().midi, (std::vector<uint32_t>{noteOn(c.key), 0x90u | uint32_t(c.key) << 8}));
  }
}

}  // namespace
