// Play, Stop and the timer tick in Keyboard and Record modes, driven through
// the routing function with the recording platform as a controllable timer.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/program.h"

namespace {

// Follows playback from Play through single timer ticks to its end, checking the MIDI words, timer
// arms, redrawn areas and button states that the program leaves in the log. The Transport tests
// start the program afresh, usually write a four-note melody, clear the logs and then send
// commands and ticks. Play arms the timer with 0, a tick sends what is due and arms the next
// delay, and the end or Stop disarms it. The last test checks the same kind of clean-up when a
// game ends with a key held down.
constexpr uint32_t noteOn(int p) { return 0x90 | (uint32_t(p) << 8) | (127u << 16); }
// A short MIDI message packed in one word: status in the low byte, then pitch, then velocity. For
// C4, pitch 60 or 0x3C, this gives 0x7F3C80.
constexpr uint32_t noteOff(int p) { return 0x80 | (uint32_t(p) << 8) | (127u << 16); }
// Control change 0x7B, all notes off, on the first channel with value 0.
constexpr uint32_t ALL_NOTES_OFF = 0x7BB0;

const Rect STATUS_RECT{20, 238, 740, 286};
// 720 pixels wide, which holds 36 white keys of 20 pixels.
const Rect KEYBOARD_RECT{20, 316, 740, 446};

struct Transport : ::testing::Test {
  void SetUp() override { program::start(); }

  // Four quarter notes C4 D4 E4 F4 from time 0.
  void writeMelody() {
    const uint8_t pitches[] = {60, 62, 64, 65};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(running().noteSequence.addNote({uint16_t(16 * i), 16, pitches[i], 0}));
  }

  // Leaves toolbarStates alone, because those are the buttons' current states and not a history.
  // Call it after the preparation and just before the action under test.
  void clearLogs() {
    program::log().midi.clear();
    program::log().timer.clear();
    program::log().invalidated.clear();
  }

  uint8_t state(int id) { return program::log().toolbarStates[id]; }

  // Looks for exactly this rectangle. A larger area that covers it does not count.
  bool invalidated(const Rect& r) {
    for (const Rect& x : program::log().invalidated)
      if (x == r) return true;
    return false;
  }
};

TEST_F(Transport, PlayWithAnEmptyStaffStartsNothing) {
  clearLogs();
  program::command(CMD_PLAY);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(state(CMD_PLAY), 4);
  EXPECT_EQ(state(CMD_STOP), 16);
  EXPECT_TRUE(program::log().midi.empty());
  EXPECT_TRUE(program::log().timer.empty());
  // The status line is redrawn although nothing starts, unlike the refusal while a key is held.
  EXPECT_TRUE(invalidated(STATUS_RECT));
}

// Four notes take five ticks: the first only starts a note and the fifth only ends one. In
// between, the old note's note-off goes out before the next note-on.
TEST_F(Transport, AMelodyPlaysToItsEndAndTheButtonsComeBack) {
  writeMelody();
  clearLogs();
  program::command(CMD_PLAY);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  EXPECT_EQ(state(CMD_PLAY), 16);
  EXPECT_EQ(state(CMD_STOP), 4);
  EXPECT_EQ(program::log().timer, (std::vector<int64_t>{0}));

  // Each tick sends what is due and re-arms with the next delay.
  const std::vector<std::vector<uint32_t>> perTick = {
      {noteOn(60)},
      {noteOff(60), noteOn(62)},
      {noteOff(62), noteOn(64)},
      {noteOff(64), noteOn(65)},
      {noteOff(65)},
  };
  for (size_t t = 0; t < perTick.size(); ++t) {
    program::log().midi.clear();
    EXPECT_EQ(running().appState.phase(), Phase::Playing) << t;
    program::tick();
    EXPECT_EQ(program::log().midi, perTick[t]) << "tick " << t;
  }
  // Play arms 0. The first four ticks arm 512, a quarter's 16 time units at 32 milliseconds each,
  // and the fifth disarms.
  EXPECT_EQ(program::log().timer, (std::vector<int64_t>{0, 512, 512, 512, 512, recording::DISARMED}));
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(state(CMD_PLAY), 4);
  EXPECT_EQ(state(CMD_STOP), 16);
  EXPECT_EQ(running().midiOut.activity(), Idle);
  EXPECT_FALSE(running().noteSequence.hasCompiled);
}

// After two ticks D4 is sounding. Stop silences it with one all-notes-off message instead of its
// own note-off, and redraws the whole keyboard.
TEST_F(Transport, StopMidMelodyCutsTheSoundAndReleasesListAndKeys) {
  writeMelody();
  program::command(CMD_PLAY);
  program::tick();
  program::tick();
  clearLogs();
  program::command(CMD_STOP);
  EXPECT_EQ(program::log().midi, (std::vector<uint32_t>{ALL_NOTES_OFF}));
  EXPECT_EQ(program::log().timer, (std::vector<int64_t>{recording::DISARMED}));
  EXPECT_TRUE(invalidated(KEYBOARD_RECT));
  EXPECT_FALSE(running().noteSequence.hasCompiled);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_EQ(state(CMD_PLAY), 4);
  EXPECT_EQ(state(CMD_STOP), 16);
  EXPECT_EQ(state(CMD_CHECK), 16);
  // A tick still on its way after Stop is harmless.
  program::tick();
  EXPECT_EQ(program::log().midi, (std::vector<uint32_t>{ALL_NOTES_OFF}));
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
}

TEST_F(Transport, ModeChangeIsRefusedWhileAMelodyPlays) {
  writeMelody();
  program::command(CMD_PLAY);
  program::command(CMD_MODE_HEARING);
  EXPECT_EQ(running().appState.mode(), Mode::Keyboard);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  // An accepted change to Hearing would have emptied the staff, so four notes left confirm the
  // refusal.
  EXPECT_EQ(running().noteSequence.userCount(), 4);
}

TEST_F(Transport, PlayIsRefusedWhileAKeyIsHeld) {
  writeMelody();
  program::press(20 + 20 * 14 + 10, 420);  // C4, white-key row
  ASSERT_EQ(running().midiOut.activity(), KeyHeld);
  // Cleared after the press, whose own note-on and redraw would otherwise hide whether Play did
  // anything.
  clearLogs();
  program::command(CMD_PLAY);
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  EXPECT_TRUE(program::log().midi.empty());
  EXPECT_TRUE(program::log().invalidated.empty()) << "not even the status line is redrawn";
  program::release(20 + 20 * 14 + 10, 420);
}

// Playback runs from the list compiled at Play, not from the staff, so New cannot cut it short.
// One of the five ticks is spent before New, which leaves four.
TEST_F(Transport, NewDuringPlaybackEmptiesTheStaffWhileTheMelodyPlaysOn) {
  writeMelody();
  program::command(CMD_PLAY);
  program::tick();
  program::command(CMD_NEW);
  EXPECT_EQ(running().noteSequence.userCount(), 0);
  int ticks = 0;
  program::log().midi.clear();
  // The limit of 10 keeps a melody that never ends from hanging the test.
  while (running().appState.phase() == Phase::Playing && ticks < 10) {
    program::tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(program::log().midi.back(), noteOff(65));
}

TEST_F(Transport, RecordModePlaysTheWrittenMelodyAndLightsItsKeys) {
  program::command(CMD_MODE_RECORD);
  writeMelody();
  program::command(CMD_PLAY);
  EXPECT_EQ(running().appState.phase(), Phase::Playing);
  // Cleared between Play and the tick, so the key's strip can come only from the tick.
  program::log().invalidated.clear();
  program::tick();
  // C4 is white key 14: its 20-pixel strip is redrawn when its note-on goes out.
  EXPECT_TRUE(invalidated({20 + 280, 316, 20 + 300, 446}));
}

}  // namespace

namespace {

TEST(GameEnd, AKeyStillHeldIsSilencedBeforeTheResultDialogOpens) {
  program::start();
  program::command(CMD_MODE_GAME);
  program::command(CMD_PLAY);
  const int c4x = 20 + 20 * 14 + 10;
  program::press(c4x, 420);
  ASSERT_EQ(running().midiOut.activity(), KeyHeld);
  // No expected activity value: if the dialog never opens, -1 remains and the comparison with Idle
  // fails.
  int32_t activityWhenShown = -1;
  // Runs while the dialog is opening, the one moment at which the order of silencing and showing
  // can be seen.
  program::log().onDialogShown = [&](const recording::DialogRecord&) { activityWhenShown = running().midiOut.activity(); };
  program::log().dialogScript = {IDOK};
  program::log().midi.clear();
  forceState().counter() = 181;  // the next tick ends the game
  program::tick();
  EXPECT_EQ(activityWhenShown, Idle);
  // A note-on for pitch 0x3C with velocity 0, which MIDI treats as a note-off. The held key is
  // ended this way, not with the 0x80 message the melody uses.
  EXPECT_EQ(program::log().midi, (std::vector<uint32_t>{0x00003C90}));
  ASSERT_EQ(program::log().dialogs.size(), 1u);
  EXPECT_EQ(program::log().dialogs[0].templateName, "IDD_GAME_SCORE");
  program::release(c4x, 420);
  EXPECT_TRUE(program::log().midi.size() == 1) << "the release finds no key left to silence";
}

}  // namespace
