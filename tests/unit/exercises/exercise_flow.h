// Shared helpers of the whole-flow tests of the two exercises, driven through
// the routing function with the recording platform as a controllable timer.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/key_notes.h"
#include "tests/support/program.h"

namespace flow {

constexpr uint8_t ENABLED = 4;
constexpr uint8_t DISABLED = 16;
constexpr uint32_t ALL_NOTES_OFF = 0x7BB0;
constexpr uint32_t PIANO = 0x00C0;  // program change to 0
constexpr int CLEAR_HIGH_SCORE_BUTTON = 1025;

inline const Rect STATUS_RECT{20, 238, 740, 286};

constexpr uint32_t noteOn(uint8_t p) { return 0x90u | (uint32_t(p) << 8) | (127u << 16); }
constexpr uint32_t noteOff(uint8_t p) { return 0x80u | (uint32_t(p) << 8) | (127u << 16); }

inline uint8_t state(int commandId) { return program::log().toolbarStates[commandId]; }

struct Buttons {
  uint8_t play, stop, check;
  bool operator==(const Buttons&) const = default;
};

inline Buttons transportButtons() { return {state(CMD_PLAY), state(CMD_STOP), state(CMD_CHECK)}; }

inline bool statusLineRedrawn() {
  for (const Rect& r : program::log().invalidated)
    if (r == STATUS_RECT) return true;
  return false;
}

// The client point of a white key on the row below the black keys.
inline int whiteKeyX(uint8_t note) {
  for (size_t k = 0; k < WHITE_KEY_NOTES.size(); ++k)
    if (WHITE_KEY_NOTES[k] == note) return 20 + 20 * int(k) + 10;
  return -1;
}
constexpr int WHITE_KEY_Y = 420;

inline void pressKey(uint8_t note) {
  program::press(whiteKeyX(note), WHITE_KEY_Y);
  program::release(whiteKeyX(note), WHITE_KEY_Y);
}

// The staff's area of the back buffer.
constexpr int STAFF_LEFT = 20, STAFF_TOP = 78, STAFF_RIGHT = 740, STAFF_BOTTOM = 208;

// Ticks until the phase leaves `phase`; false past `limit` ticks.
inline bool tickWhile(Phase phase, int limit = 40) {
  for (int i = 0; i < limit; ++i) {
    program::tick();
    if (running().appState.phase() != phase) return true;
  }
  return false;
}

// A hearing question played until it waits for the answer.
inline void playQuestionToInput() {
  if (running().appState.phase() == Phase::Ready) program::command(CMD_PLAY);
  ASSERT_TRUE(tickWhile(Phase::Playing));
  ASSERT_EQ(running().appState.phase(), Phase::Input);
}

// The question's notes written, one of them a step off when `right` is false.
inline void writeAnswer(bool right) {
  for (int i = 0; i < running().noteSequence.questionCount; ++i) {
    NoteEvent n = running().noteSequence.questionNotes[size_t(i)];
    if (!right && i == 1) n.pitch = n.pitch == 60 ? 62 : 60;
    ASSERT_TRUE(running().noteSequence.addNote(n));
  }
}

}  // namespace flow
