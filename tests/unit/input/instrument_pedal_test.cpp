// The instrument's pedal and keys when something else takes over: a melody,
// a hearing question or a jingle lets a pedal that is down up as it starts
// and is played without it (the pedal works again once it has ended); a lost
// input lets go of all the instrument held.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/support/program.h"

namespace {

using Midi = std::vector<uint32_t>;

constexpr uint32_t sustain(int value) { return 0xB0u | 64u << 8 | uint32_t(value) << 16; }
constexpr uint32_t on(int note, int velocity) { return 0x90u | uint32_t(note) << 8 | uint32_t(velocity) << 16; }

void instrument(uint32_t message) { program::instrument(message); }

TEST(Pedal, IsLetUpWhenTheProgramPlaysAndIgnoredUntilItHasEnded) {
  struct Case {
    const char* what;
    std::function<void()> prepare;  // before the pedal goes down
    std::function<void()> play;
  };
  const Case cases[] = {
      {"the learner's melody",
       [] {
         program::command(CMD_MODE_RECORD);
         instrument(on(60, 90));
         instrument(on(60, 0));
         instrument(on(64, 90));
         instrument(on(64, 0));
       },
       [] { program::command(CMD_PLAY); }},
      {"a hearing question", [] { program::command(CMD_MODE_HEARING); }, [] { program::command(CMD_PLAY); }},
      {"the good jingle", [] {}, [] { running().midiOut.playGoodJingle(); }},
      {"the bad jingle", [] {}, [] { running().midiOut.playBadJingle(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program::start();
    c.prepare();
    instrument(sustain(127));
    program::log().midi.clear();
    c.play();
    ASSERT_EQ(running().midiOut.activity(), int32_t(Sequence));
    const Midi atStart = program::log().midi;
    ASSERT_FALSE(atStart.empty());
    EXPECT_EQ(atStart.front(), sustain(0)) << "the pedal let up before the first note";

    // Pressed and let go while it plays, the pedal reaches nothing.
    program::log().midi.clear();
    instrument(sustain(127));
    instrument(sustain(0));
    instrument(sustain(100));
    for (int ticks = 0; running().midiOut.activity() == Sequence && ticks < 200; ++ticks) program::tick();
    ASSERT_EQ(running().midiOut.activity(), int32_t(Idle));
    const Midi& whilePlaying = program::log().midi;
    EXPECT_EQ(std::count_if(whilePlaying.begin(), whilePlaying.end(), [](uint32_t m) { return (m & 0xFFFF) == 0x40B0; }), 0);

    // Once it has ended, the pedal is the player's again.
    program::log().midi.clear();
    instrument(sustain(127));
    EXPECT_EQ(program::log().midi, Midi{sustain(127)});
    instrument(sustain(0));
  }
}

}  // namespace

namespace {

// The instrument input lost (its JACK server gone): every key it held and
// its pedal are let go at once; the computer keys and the mouse sound on.
TEST(InstrumentLost, LetsGoOfWhatTheInstrumentHeldOnly) {
  program::start();
  instrument(sustain(127));
  instrument(on(60, 90));
  instrument(on(64, 80));
  program::keyDown(Key::G);  // G4 on the computer keys
  instrument(on(67, 70));          // G4 on the instrument as well
  program::log().midi.clear();
  program::instrumentLost();
  EXPECT_EQ(program::log().midi, (Midi{on(60, 0), on(64, 0), sustain(0)}));
  EXPECT_TRUE(running().midiOut.keySounds(67)) << "G4 is still held on the computer keys";
  EXPECT_FALSE(running().midiOut.keySounds(60));
  // A loss said again sends nothing more.
  program::log().midi.clear();
  program::instrumentLost();
  EXPECT_TRUE(program::log().midi.empty());
}

}  // namespace
