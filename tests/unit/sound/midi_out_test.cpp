// The messages MidiOut sends for the start, the volume, the instrument and
// the key held with the mouse.
#include <memory>

#include "tests/unit/sound/sound_fixture.h"

namespace {

TEST(MidiOutStart, OpensThePortAndSendsProgramZeroThenPanCentreOnly) {
  program::restart();
  EXPECT_EQ(program::log().midiOpens, 1);
  // Each message is packed with the status in the lowest byte and the data bytes above it:
  // 0x400AB0 is status B0 (control change, channel 0), controller 0x0A (pan), value 0x40 = 64, the
  // centre. The exact list also proves that no volume message goes out at start-up.
  EXPECT_EQ(program::log().midi, (Bytes{0x00C0, 0x400AB0}));
  EXPECT_EQ(midiOut.volume(), 50);
  EXPECT_EQ(midiOut.activity(), Idle);
}

TEST(MidiOutStart, DestructionClosesThePortAndSendsNothing) {
  program::restart();
  program::log().midi.clear();
  // The object is destroyed in place, so remakeMidiOut() has to build it again before another test
  // uses it.
  std::destroy_at(&midiOut);
  EXPECT_EQ(program::log().midiCloses, 1);
  EXPECT_TRUE(program::log().midi.empty());
  remakeMidiOut();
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
    // The restart brings the volume back to 50, which is what the refused cases must still show.
    // Without forget() the two start-up messages would stand in front of the expected bytes.
    forget();
    midiOut.setVolume(c.volume);
    EXPECT_EQ(sent(), c.bytes);
    EXPECT_EQ(midiOut.volume(), c.stored);
  }
}

TEST_F(SoundTest, SetProgramSendsAProgramChange) {
  midiOut.setProgram(127);
  midiOut.setProgram(11);
  EXPECT_EQ(sent(), (Bytes{0x7FC0, 0x0BC0}));
}

TEST_F(SoundTest, TheFourthInstrumentIsTheGunshot) {
  // The index counts from zero, so 3 is the fourth instrument, and it comes out as program 127
  // (0x7F).
  appState.setInstrument(3);
  EXPECT_EQ(sent(), (Bytes{0x7FC0}));
}

TEST_F(SoundTest, AnotherKeySilencesTheHeldOneFirst) {
  EXPECT_TRUE(midiOut.keyDown(60));
  EXPECT_TRUE(midiOut.keyDown(64));
  // Status 90 is a note-on: 0x3C is key 60, 0x40 is key 64, and the top byte is the velocity, 0x7F
  // to strike and 0 to silence.
  EXPECT_EQ(sent(), (Bytes{0x7F3C90, 0x003C90, 0x7F4090}));
  EXPECT_EQ(midiOut.activity(), KeyHeld);
  EXPECT_TRUE(keyboardRedrawn());
}

TEST_F(SoundTest, TheSameKeyAgainIsReleasedAndStruckAgain) {
  midiOut.keyDown(60);
  midiOut.keyDown(60);
  EXPECT_EQ(sent(), (Bytes{0x7F3C90, 0x003C90, 0x7F3C90}));
}

TEST_F(SoundTest, KeyUpSilencesTheHeldKeyWithAVelocityZeroNoteOn) {
  midiOut.keyDown(72);
  forget();
  EXPECT_TRUE(midiOut.keyUp());
  EXPECT_EQ(sent(), (Bytes{0x004890}));
  EXPECT_EQ(midiOut.activity(), Idle);
  EXPECT_TRUE(keyboardRedrawn());
  // The key is gone: a second release has nothing to silence.
  EXPECT_FALSE(midiOut.keyUp());
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(SoundTest, KeysAreRefusedWhileAJinglePlays) {
  appState.mode = Hearing;
  midiOut.playGoodJingle();
  // Drops whatever the jingle has sent so far, so that an empty log speaks for the two refused
  // calls alone.
  forget();
  EXPECT_FALSE(midiOut.keyDown(60));
  EXPECT_FALSE(midiOut.keyUp());
  EXPECT_TRUE(sent().empty());
  EXPECT_FALSE(keyboardRedrawn());
  EXPECT_EQ(midiOut.activity(), Sequence);
}

TEST_F(SoundTest, KeyUpWhileIdleSendsNothing) {
  EXPECT_FALSE(midiOut.keyUp());
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(midiOut.activity(), Idle);
}

}  // namespace
