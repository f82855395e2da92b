// The timed player and the jingles: which bytes each tick sends, what the
// timer is armed with, and the refusals.
#include <initializer_list>

#include "tests/unit/sound/sound_fixture.h"

namespace {

// Drives the event player by hand: a test loads a list or starts a jingle, then calls tick itself
// in place of the timer and compares the return value, the bytes sent and the timer calls. The log
// behind sent() and timer() accumulates, so forget() has to come before the step under test. The
// same player also holds the mouse key's state, so several tests set a held key against a playing
// list. Messages are packed with the status in the low byte, then the note, then the velocity:
// on(60) is 0x7F3C90.
constexpr uint32_t on(int note) { return 0x7F0090u | (uint32_t(note) << 8); }
constexpr uint32_t off(int note) { return 0x7F0080u | (uint32_t(note) << 8); }
constexpr uint32_t ALL_NOTES_OFF = 0x007BB0;

// One tick of a played list: its result, what it sent, the timer call after.
struct Tick {
  // Index of the next event to play, which is also how many have gone out so far; 0 once the last
  // one is sent.
  int32_t result;
  Bytes bytes;
  // The wait before the next event, or DISARMED after the last.
  int64_t timer;
};

struct Player : SoundTest {
  // Puts `list` where the compiler leaves its output, with the note count
  // that eventCount derives the event count from in the current mode.
  const MidiEvent* compiled(std::initializer_list<MidiEvent> list, int32_t notes) {
    size_t i = 0;
    // Only the first entries are overwritten, in the program's own storage, so a later call
    // changes the list an earlier pointer refers to.
    for (const MidiEvent& e : list) running().noteSequence.compiledEvents[i++] = e;
    running().noteSequence.compiledCount = int32_t(list.size());
    running().noteSequence.hasCompiled = true;
    // Both counts are set so that the list has the same length whichever of them the mode reads.
    running().noteSequence.userCount_ = notes;
    running().noteSequence.questionCount = notes;
    return running().noteSequence.compiledEvents.data();
  }

  void expectTicks(const std::vector<Tick>& ticks) {
    for (size_t i = 0; i < ticks.size(); ++i) {
      SCOPED_TRACE("tick " + std::to_string(i + 1));
      // Each row is compared with what its own tick did, not with the sum of the ticks before it.
      forget();
      EXPECT_EQ(running().midiOut.tick(), ticks[i].result);
      EXPECT_EQ(sent(), ticks[i].bytes);
      // Comparing the whole list also demands exactly one timer call per tick.
      EXPECT_EQ(timer(), (TimerCalls{ticks[i].timer}));
    }
  }
};

TEST_F(Player, TheGoodJinglePlaysInFourTicks) {
  forceState().mode() = Mode::Hearing;
  running().midiOut.playGoodJingle();
  // Starting only arms the timer; even the program change waits for the first tick.
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(timer(), (TimerCalls{256}));
  EXPECT_EQ(running().midiOut.activity(), Sequence);
  // Six events in four ticks: the first sends the program change and note 76, so it returns 2; the
  // second ends 76 with a velocity-zero note-on and strikes 72, returning 4.
  expectTicks({
      {2, {0x0BC0, 0x604C90}, 256},
      {4, {0x004C90, 0x604890}, 1536},
      {5, {0x004890}, 512},
      {0, {0x00C0}, DISARMED},
  });
  EXPECT_EQ(running().midiOut.activity(), Idle);
}

TEST_F(Player, TheBadJingleEndsItsNotesWithNoteOffs) {
  forceState().mode() = Mode::Hearing;
  running().midiOut.playBadJingle();
  EXPECT_EQ(timer(), (TimerCalls{256}));
  expectTicks({
      {2, {0x14C0, 0x602F90}, 256},
      {4, {0x602F80, 0x602F90}, 1280},
      {5, {0x602F80}, 512},
      {0, {0x00C0}, DISARMED},
  });
}

TEST_F(Player, AJingleStartsOverWhateverPlaysOrSounds) {
  forceState().mode() = Mode::Hearing;
  running().midiOut.keyDown(60);
  running().midiOut.playBadJingle();
  EXPECT_EQ(running().midiOut.activity(), Sequence);
  running().midiOut.tick();
  forget();
  running().midiOut.playGoodJingle();
  EXPECT_EQ(timer(), (TimerCalls{256}));
  // A result of 2 shows that the new jingle began at its first event instead of going on from the
  // old position.
  EXPECT_EQ(running().midiOut.tick(), 2);
  EXPECT_EQ(sent(), (Bytes{0x0BC0, 0x604C90}));
}

TEST_F(Player, StopDuringAJingleSilencesItAndLeavesItsProgram) {
  forceState().mode() = Mode::Hearing;
  running().midiOut.playGoodJingle();
  running().midiOut.tick();
  forget();
  EXPECT_TRUE(running().midiOut.stop());
  // No program change: the vibraphone stays until the next one.
  EXPECT_EQ(sent(), (Bytes{ALL_NOTES_OFF}));
  EXPECT_EQ(timer(), (TimerCalls{DISARMED}));
  EXPECT_EQ(running().midiOut.activity(), Idle);
  // Stopping redraws the keyboard even in Hearing mode, where the ticks draw nothing.
  EXPECT_TRUE(keyboardRedrawn());
  // A tick already under way when the timer stopped is harmless.
  forget();
  EXPECT_EQ(running().midiOut.tick(), 0);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(timer().empty());
}

TEST_F(Player, StopWithNothingPlayingDoesNothing) {
  EXPECT_FALSE(running().midiOut.stop());
  running().midiOut.keyDown(60);
  forget();
  EXPECT_FALSE(running().midiOut.stop());
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(timer().empty());
  EXPECT_EQ(running().midiOut.activity(), KeyHeld);  // the key keeps sounding
}

TEST_F(Player, StartIsRefusedWhileAnythingPlaysOrSoundsAndForNoEvents) {
  const MidiEvent* list = compiled({{0, on(60)}, {512, off(60)}}, 1);
  running().midiOut.keyDown(60);
  forget();
  EXPECT_FALSE(running().midiOut.startSequence(list));
  // Releasing the key leaves the jingle as the only reason for the next refusal.
  running().midiOut.keyUp();
  running().midiOut.playGoodJingle();
  forget();
  EXPECT_FALSE(running().midiOut.startSequence(list));
  running().midiOut.stop();
  // The list still holds two events; the note count alone makes it empty.
  running().noteSequence.userCount_ = 0;
  forget();
  EXPECT_FALSE(running().midiOut.startSequence(list));
  EXPECT_FALSE(running().midiOut.startSequence(nullptr));
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(timer().empty());
  EXPECT_EQ(running().midiOut.activity(), Idle);
}

TEST_F(Player, AFirstDelayOfZeroArmsTheTimerWithZero) {
  const MidiEvent* list = compiled({{0, on(60)}, {512, off(60)}}, 1);
  ASSERT_TRUE(running().midiOut.startSequence(list));
  EXPECT_TRUE(sent().empty());
  // Zero is an ordinary delay here: the first note still waits for a tick.
  EXPECT_EQ(timer(), (TimerCalls{0}));
  expectTicks({
      {1, {on(60)}, 512},
      {0, {off(60)}, DISARMED},
  });
}

TEST_F(Player, EventsWithoutDelayGoOutInTheSameTick) {
  // A chord of three, released together, then a note straight after.
  const MidiEvent* list = compiled({{128, on(60)}, {0, on(64)}, {0, on(67)}, {1024, off(60)}, {0, off(64)},
                                    {0, off(67)}, {0, on(72)}, {512, off(72)}},
                                   4);
  ASSERT_TRUE(running().midiOut.startSequence(list));
  EXPECT_EQ(timer(), (TimerCalls{128}));
  // A delay belongs to the event it precedes, so a tick runs on through zero delays and arms the
  // timer with the next nonzero one: three events, then four, then the last.
  expectTicks({
      {3, {on(60), on(64), on(67)}, 1024},
      {7, {off(60), off(64), off(67), on(72)}, 512},
      {0, {off(72)}, DISARMED},
  });
}

TEST_F(Player, TheCountComesFromTheNotesOfTheModesArea) {
  // Two events of one note, though more lie behind them in the storage.
  const MidiEvent* list = compiled({{64, on(60)}, {64, off(60)}, {64, on(62)}, {64, off(62)}}, 2);
  // One note means two events, so the second tick ends the list at off(60) and on(62) is never
  // reached.
  running().noteSequence.userCount_ = 1;
  ASSERT_TRUE(running().midiOut.startSequence(list));
  running().midiOut.tick();
  forget();
  EXPECT_EQ(running().midiOut.tick(), 0);
  EXPECT_EQ(sent(), (Bytes{off(60)}));
  EXPECT_EQ(running().midiOut.activity(), Idle);
}

TEST_F(Player, PlayedNotesAreDrawnOnTheKeyboardOutsideHearingMode) {
  struct Case {
    Mode mode;
    bool drawn;
  };
  for (const Case c : {Case{Mode::Keyboard, true}, Case{Mode::Record, true}, Case{Mode::Hearing, false}}) {
    SCOPED_TRACE(c.mode);
    forceState().mode() = c.mode;
    const MidiEvent* list = compiled({{64, on(60)}, {512, off(60)}}, 1);
    // The cases share one program, and this start succeeds because the two ticks of the case
    // before played its list to the end.
    ASSERT_TRUE(running().midiOut.startSequence(list));
    forget();
    running().midiOut.tick();
    EXPECT_EQ(keyboardRedrawn(), c.drawn);
    forget();
    running().midiOut.tick();
    EXPECT_EQ(keyboardRedrawn(), c.drawn);
  }
}

TEST_F(Player, TickWhileIdleSendsNothing) {
  EXPECT_EQ(running().midiOut.tick(), 0);
  running().midiOut.keyDown(60);
  forget();
  // A held key is not a sequence, so the tick neither releases it nor arms the timer.
  EXPECT_EQ(running().midiOut.tick(), 0);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(timer().empty());
}

}  // namespace
