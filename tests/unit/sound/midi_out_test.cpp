// The messages MidiOut sends for the start, the volume, the instrument and
// the key held with the mouse.
#include <algorithm>
#include <memory>

#include "sound/jingles.h"
#include "tests/unit/sound/sound_fixture.h"

namespace {

TEST(MidiOutStart, OpensThePortAndSendsProgramZeroThenPanCentreOnly) {
  program::restart();
  EXPECT_EQ(program::log().midiOpens, 1);
  EXPECT_EQ(program::log().midi, (Bytes{0x00C0, 0x400AB0}));
  EXPECT_EQ(running().midiOut.volume(), 50);
  EXPECT_EQ(running().midiOut.activity(), Idle);
}

// Before it opens, the port learns every program the sound will select: the
// instruments of free play and the jingles'. It makes their sounds ready, so
// that no change of instrument waits for them.
TEST(MidiOutStart, ThePortIsToldEveryProgramItWillBeAskedFor) {
  program::restart();
  const std::vector<uint8_t>& told = program::log().programsInUse;
  auto toldOf = [&](uint8_t program) { return std::find(told.begin(), told.end(), program) != told.end(); };
  for (const Instrument& instrument : instrumentTable) EXPECT_TRUE(toldOf(instrument.program)) << instrument.name;
  for (const Jingle* jingle : {&GOOD_JINGLE, &BAD_JINGLE})
    for (const MidiEvent& event : *jingle)
      if ((event.message & 0xF0) == 0xC0) EXPECT_TRUE(toldOf(uint8_t(event.message >> 8))) << event.message;
  std::vector<uint8_t> once = told;
  std::sort(once.begin(), once.end());
  EXPECT_EQ(std::unique(once.begin(), once.end()), once.end()) << "each program once";
}

// The program ended, its MidiOut with it: the port closes and nothing goes
// out, whatever the objects ended before it do.
TEST(MidiOutStart, DestructionClosesThePortAndSendsNothing) {
  program::restart();
  program::log().midi.clear();
  endProgram();
  EXPECT_EQ(program::log().midiCloses, 1);
  EXPECT_TRUE(program::log().midi.empty());
  program::restart();
}

TEST_F(SoundTest, VolumeOutsideZeroToHundredIsIgnored) {
  struct Case {
    int32_t volume;
    Bytes bytes;
    int32_t stored;
  };
  const Case cases[] = {
      {101, {}, 50},
      {-1, {}, 50},
      {0, {0x0007B0}, 0},
      {100, {0x6407B0}, 100},  // unscaled: 100 is the loudest, not 127
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    program::restart();
    forget();
    running().midiOut.setVolume(c.volume);
    EXPECT_EQ(sent(), c.bytes);
    EXPECT_EQ(running().midiOut.volume(), c.stored);
  }
}

TEST_F(SoundTest, SetProgramSendsAProgramChange) {
  running().midiOut.setProgram(127);
  running().midiOut.setProgram(11);
  EXPECT_EQ(sent(), (Bytes{0x7FC0, 0x0BC0}));
}

TEST_F(SoundTest, TheFourthInstrumentIsTheGunshot) {
  running().appState.setInstrument(3);
  EXPECT_EQ(sent(), (Bytes{0x7FC0}));
}

TEST_F(SoundTest, AnotherKeySilencesTheHeldOneFirst) {
  EXPECT_TRUE(running().midiOut.keyDown(60));
  EXPECT_TRUE(running().midiOut.keyDown(64));
  EXPECT_EQ(sent(), (Bytes{0x7F3C90, 0x003C90, 0x7F4090}));
  EXPECT_EQ(running().midiOut.activity(), KeyHeld);
  EXPECT_TRUE(keyboardRedrawn());
}

TEST_F(SoundTest, TheSameKeyAgainIsReleasedAndStruckAgain) {
  running().midiOut.keyDown(60);
  running().midiOut.keyDown(60);
  EXPECT_EQ(sent(), (Bytes{0x7F3C90, 0x003C90, 0x7F3C90}));
}

TEST_F(SoundTest, KeyUpSilencesTheHeldKeyWithAVelocityZeroNoteOn) {
  running().midiOut.keyDown(72);
  forget();
  EXPECT_TRUE(running().midiOut.keyUp());
  EXPECT_EQ(sent(), (Bytes{0x004890}));
  EXPECT_EQ(running().midiOut.activity(), Idle);
  EXPECT_TRUE(keyboardRedrawn());
  // The key is gone: a second release has nothing to silence.
  EXPECT_FALSE(running().midiOut.keyUp());
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(SoundTest, KeysAreRefusedWhileAJinglePlays) {
  forceState().mode() = Mode::Hearing;
  running().midiOut.playGoodJingle();
  forget();
  EXPECT_FALSE(running().midiOut.keyDown(60));
  EXPECT_FALSE(running().midiOut.keyUp());
  EXPECT_TRUE(sent().empty());
  EXPECT_FALSE(keyboardRedrawn());
  EXPECT_EQ(running().midiOut.activity(), Sequence);
}

TEST_F(SoundTest, KeyUpWhileIdleSendsNothing) {
  EXPECT_FALSE(running().midiOut.keyUp());
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(running().midiOut.activity(), Idle);
}

}  // namespace
