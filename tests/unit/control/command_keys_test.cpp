// The computer keys that give commands: each does what its button or menu
// item does, only where that button or item is enabled, once however long
// it is held, and none of them sounds a note.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/exercises/exercise_flow.h"

namespace {

using namespace flow;

// Keys by their code on a US keyboard: 'A' is Key::A.
void keyDown(int key, bool repeat = false) { program::keyDown(Key(key), repeat); }
void keyUp(int key) { program::keyUp(Key(key)); }
// A full fresh press: the down goes out with repeat false, so the program sees a new stroke and
// not a held key. No tick runs between down and up.
void key(int k) {
  keyDown(k);
  keyUp(k);
}

// Ticks first and looks at the phase afterwards, so at least one tick runs even if the phase has
// already changed. Returns true at the first tick that leaves `phase`, and false when `limit`
// ticks were not enough.
bool tickWhile(Phase phase, int limit = 60) {
  for (int i = 0; i < limit; ++i) {
    program::tick();
    if (running().appState.phase() != phase) return true;
  }
  return false;
}

// The ASSERT in here returns only from this helper, not from the test that calls it; the failure
// is still recorded.
void writeTwoNotes() {
  program::click(200, 140);
  program::click(300, 130);
  ASSERT_EQ(running().noteSequence.userCount(), 2);
}

// Plays a hearing question through to its end: the play command enters Playing, and ticks carry it
// on until the phase changes, which must be to Input. No answer is written, so callers start with
// an empty one.
void toHearingInput() {
  program::command(CMD_MODE_HEARING);
  program::command(CMD_PLAY);
  ASSERT_TRUE(tickWhile(Phase::Playing));
  ASSERT_EQ(running().appState.phase(), Phase::Input);
}

// Starts the program before each test; the tests that loop over cases start it again for each
// case.
struct CommandKeys : ::testing::Test {
  void SetUp() override { program::start(); }
};

TEST_F(CommandKeys, EachKeyDoesWhatItsButtonDoes) {
  // `before` brings a freshly started program into the state the key needs, and `check` looks at
  // the result straight after the key is released, with no tick between.
  struct Case {
    const char* what;
    std::function<void()> before;
    int key;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"Space plays the staff", writeTwoNotes, int(Key::Space),
       [] {
         EXPECT_EQ(running().appState.phase(), Phase::Playing);
         EXPECT_EQ(transportButtons(), (Buttons{DISABLED, ENABLED, DISABLED}));
       }},
      {"Space while playing stops",
       [] {
         writeTwoNotes();
         program::command(CMD_PLAY);
       },
       int(Key::Space), [] { EXPECT_EQ(running().appState.phase(), Phase::Ready); }},
      {"Escape stops",
       [] {
         writeTwoNotes();
         program::command(CMD_PLAY);
       },
       int(Key::Escape), [] { EXPECT_EQ(running().appState.phase(), Phase::Ready); }},
      {"Backspace undoes", writeTwoNotes, int(Key::Backspace), [] { EXPECT_EQ(running().noteSequence.userCount(), 1); }},
      {"F1 opens the help", [] {}, int(Key::F1), [] { EXPECT_EQ(program::log().helpShown, 1); }},
      {"2 chooses the half note", [] {}, '2', [] { EXPECT_EQ(running().appState.noteLength(), NoteLength::Half); }},
      {"3 chooses the quarter note", [] {}, '3', [] { EXPECT_EQ(running().appState.noteLength(), NoteLength::Quarter); }},
      {"1 chooses the whole note", [] { program::command(CMD_QUARTER); }, '1',
       [] { EXPECT_EQ(running().appState.noteLength(), NoteLength::Whole); }},
      {"Enter checks the hearing answer", toHearingInput, int(Key::Return),
       [] {
         // Nothing was written before Enter, so the answer is judged Bad and the counter stands at
         // 1.
         EXPECT_EQ(running().appState.phase(), Phase::Bad);
         EXPECT_EQ(running().appState.counter(), 1);
       }},
      {"R hears the question again", toHearingInput, 'R', [] { EXPECT_EQ(running().appState.phase(), Phase::Playing); }},
      {"Space starts a hearing set", [] { program::command(CMD_MODE_HEARING); }, int(Key::Space),
       [] { EXPECT_EQ(running().appState.phase(), Phase::Playing); }},
      {"Space starts the game", [] { program::command(CMD_MODE_GAME); }, int(Key::Space),
       [] {
         EXPECT_EQ(running().appState.phase(), Phase::Playing);
         EXPECT_TRUE(program::log().timerArmed);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new start for each case, so that a mode, phase or note left by the one before cannot
    // decide this one.
    program::start();
    c.before();
    key(c.key);
    c.check();
    // Set before the stop command, so that an OK is ready should stopping open a dialog.
    program::log().dialogScript = {IDOK};
    program::command(CMD_STOP);
  }
}

TEST_F(CommandKeys, AKeyWhoseCommandIsGreyedDoesNothing) {
  struct Case {
    const char* what;
    std::function<void()> before;
    int key;
  };
  const std::vector<Case> cases = {
      {"Enter with nothing to check", [] {}, int(Key::Return)},
      {"Escape with nothing playing", writeTwoNotes, int(Key::Escape)},
      {"1 in the hearing exercise, whose note length is fixed", [] { program::command(CMD_MODE_HEARING); }, '1'},
      {"3 in the game", [] { program::command(CMD_MODE_GAME); }, '3'},
      {"R with no question waiting", [] { program::command(CMD_MODE_HEARING); }, 'R'},
      {"M with no answer kept", toHearingInput, 'M'},
      {"Enter while the question plays",
       [] {
         program::command(CMD_MODE_HEARING);
         program::command(CMD_PLAY);
       },
       int(Key::Return)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program::start();
    c.before();
    // The state is taken after `before`, so only what the key itself changes can fail the
    // comparisons below.
    const Phase phase = running().appState.phase();
    const NoteLength length = running().appState.noteLength();
    const int32_t count = running().noteSequence.userCount(), counter = running().appState.counter();
    // Setup such as playing a question may have logged messages; they are dropped so that the last
    // check sees only the key's own.
    program::log().midi.clear();
    key(c.key);
    EXPECT_EQ(running().appState.phase(), phase);
    EXPECT_EQ(running().appState.noteLength(), length);
    EXPECT_EQ(running().noteSequence.userCount(), count);
    EXPECT_EQ(running().appState.counter(), counter);
    EXPECT_TRUE(program::log().midi.empty());
  }
}

TEST_F(CommandKeys, AHeldKeyGivesItsCommandOnceAndNoneSoundsANote) {
  writeTwoNotes();
  keyDown(int(Key::Backspace));
  // Two notes were written: the first down undoes one and leaves 1. If a repeat also undid, the
  // count would fall below 1.
  for (int i = 0; i < 3; ++i) keyDown(int(Key::Backspace), true);
  keyUp(int(Key::Backspace));
  EXPECT_EQ(running().noteSequence.userCount(), 1);

  // In free play, where every playing key sounds, no command key does.
  program::start();
  for (int k : {int(Key::Space), int(Key::Return), int(Key::Escape), int(Key::Backspace), int(Key::F1), int('1'), int('2'), int('3'), int('R'), int('M')}) {
    SCOPED_TRACE(k);
    program::log().midi.clear();
    keyDown(k);
    keyUp(k);
    // The mask drops the channel from the status byte: 0x93 & 0xF0 is 0x90, so a note-on is caught
    // on any channel, while other messages may pass.
    for (uint32_t m : program::log().midi) EXPECT_NE(m & 0xF0, 0x90u) << std::hex << m;
    // Ends whatever the key started, such as playback from Space, before the next key; the log is
    // cleared after this, so messages from the stop are not counted against that key.
    program::command(CMD_STOP);
  }
  // The playing keys still play.
  program::log().midi.clear();
  // The counterpart to the loop: if no key at all sent MIDI, the checks above would pass without
  // proving anything.
  keyDown('A');
  keyUp('A');
  EXPECT_FALSE(program::log().midi.empty());
}

}  // namespace
