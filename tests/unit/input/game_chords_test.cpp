// The game judges a chord or a cluster as one guess, from every source that
// can hold several keys: it never scores more than the right key alone would
// at that step, while single presses score as they always have.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/key_notes.h"
#include "tests/unit/exercises/exercise_flow.h"

namespace {

constexpr uint32_t on(int note) { return 0x90u | uint32_t(note) << 8 | 100u << 16; }
constexpr uint32_t off(int note) { return 0x80u | uint32_t(note) << 8; }

// How the keys reach the program: the instrument sends note-ons, the computer
// keys are their virtual key codes with the A key on C4.
struct Source {
  const char* name;
  std::function<void(uint8_t)> down;
  std::function<void(uint8_t)> up;
};

Key computerKeyFor(uint8_t note) {
  // A S D F G H J K L on the white keys C4..D5; B3 lies an octave below.
  static const std::vector<std::pair<uint8_t, Key>> keys = {{60, Key::A}, {62, Key::S}, {64, Key::D},
                                                            {65, Key::F}, {67, Key::G}, {69, Key::H},
                                                            {71, Key::J}, {72, Key::K}, {74, Key::L}};
  for (const auto& [n, key] : keys)
    if (n == note) return key;
  return Key::None;
}

const Source INSTRUMENT{"instrument", [](uint8_t n) { program::instrument(on(n)); },
                        [](uint8_t n) { program::instrument(off(n)); }};
const Source COMPUTER{"computer keys", [](uint8_t n) { program::keyDown(computerKeyFor(n)); },
                      [](uint8_t n) { program::keyUp(computerKeyFor(n)); }};

// The ten white keys the game's notes lie on.
const std::vector<uint8_t> ALL_GAME_KEYS = {59, 60, 62, 64, 65, 67, 69, 71, 72, 74};

struct GameChords : ::testing::Test {
  void SetUp() override {
    program::start();
    program::command(CMD_MODE_GAME);
    program::log().dialogScript = {IDOK};
    program::command(CMD_PLAY);
  }
  void TearDown() override { program::command(CMD_STOP); }

  uint8_t noteAtJudge() { return running().noteSequence.userNotes[size_t(running().noteSequence.scrollPosition)].pitch; }
  // Ticks on to the next step whose note the source can play.
  uint8_t stepToPlayableNote(const Source& source) {
    for (int i = 0; i < 60; ++i) {
      program::tick();
      const uint8_t note = noteAtJudge();
      if (note != 0 && (source.name != COMPUTER.name || computerKeyFor(note) != Key::None)) return note;
    }
    ADD_FAILURE() << "no playable note";
    return 0;
  }
  static uint8_t wrongFor(uint8_t right) { return right == 64 ? 65 : 64; }
};

TEST_F(GameChords, AChordScoresNoMoreThanTheRightKeyAlone) {
  struct Case {
    const char* what;
    std::function<void(const Source&, uint8_t right)> play;
    int32_t score;
    Phase phase;
  };
  const std::vector<Case> cases = {
      {"the right key alone", [](const Source& s, uint8_t r) { s.down(r); s.up(r); }, 100, Phase::Good},
      {"the right key struck twice alone", [](const Source& s, uint8_t r) { s.down(r); s.up(r); s.down(r); s.up(r); },
       200, Phase::Good},
      {"the right key, then a wrong one while it is held",
       [](const Source& s, uint8_t r) { s.down(r); s.down(wrongFor(r)); s.up(r); s.up(wrongFor(r)); }, 0, Phase::Bad},
      {"the right key while a wrong one is held",
       [](const Source& s, uint8_t r) { s.down(wrongFor(r)); s.down(r); s.up(r); s.up(wrongFor(r)); }, 0, Phase::Bad},
      {"a wrong key, let go, then the right one",
       [](const Source& s, uint8_t r) { s.down(wrongFor(r)); s.up(wrongFor(r)); s.down(r); s.up(r); }, 50, Phase::Good},
      {"every key of the game's range together, four times",
       [](const Source& s, uint8_t) {
         for (int strike = 0; strike < 4; ++strike) {
           for (uint8_t n : ALL_GAME_KEYS)
             if (s.name != COMPUTER.name || computerKeyFor(n) != Key::None) s.down(n);
           for (uint8_t n : ALL_GAME_KEYS)
             if (s.name != COMPUTER.name || computerKeyFor(n) != Key::None) s.up(n);
         }
       },
       0, Phase::Bad},
  };
  for (const Source* source : {&INSTRUMENT, &COMPUTER}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(source->name) + ": " + c.what);
      const uint8_t right = stepToPlayableNote(*source);
      const int32_t before = running().appState.score();
      c.play(*source, right);
      EXPECT_EQ(running().appState.score() - before, c.score);
      EXPECT_EQ(running().appState.phase(), c.phase);
    }
  }
}

// A key still held from the step before is legato, not part of the guess:
// the next step's right key scores in full.
TEST_F(GameChords, AKeyHeldOverFromTheLastStepDoesNotSpoilTheNextHit) {
  uint8_t first = stepToPlayableNote(INSTRUMENT);
  INSTRUMENT.down(first);
  ASSERT_EQ(running().appState.score(), 100);
  program::tick();
  const uint8_t second = noteAtJudge();
  ASSERT_NE(second, 0);
  if (second == first) {
    INSTRUMENT.up(first);
    first = 0;
  }
  INSTRUMENT.down(second);
  EXPECT_EQ(running().appState.score(), 200);
  EXPECT_EQ(running().appState.phase(), Phase::Good);
  INSTRUMENT.up(second);
  if (first) INSTRUMENT.up(first);
}

// Striking all ten keys together four times a second for thirty seconds, the
// run that once scored thousands, scores nothing.
TEST_F(GameChords, HammeredClustersScoreNothingOverAWholeRun) {
  for (int step = 0; step < 15 && running().appState.phase() != Phase::Ready; ++step) {
    program::tick();
    for (int strike = 0; strike < 8; ++strike) {
      for (uint8_t n : ALL_GAME_KEYS) INSTRUMENT.down(n);
      for (uint8_t n : ALL_GAME_KEYS) INSTRUMENT.up(n);
    }
  }
  EXPECT_EQ(running().appState.score(), 0);
}

}  // namespace
