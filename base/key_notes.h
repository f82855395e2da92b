// The keyboard's notes, shared by the generators, the hit tests and the staff.
#pragma once

#include <array>
#include <cstdint>

// The 36 white keys from C2 (36) to C7 (96). Index 14 is C4 (60).
constexpr std::array<uint8_t, 36> WHITE_KEY_NOTES = [] {
  constexpr int steps[7] = {0, 2, 4, 5, 7, 9, 11};
  std::array<uint8_t, 36> notes{};
  for (int k = 0; k < 36; ++k) notes[k] = uint8_t(36 + 12 * (k / 7) + steps[k % 7]);
  return notes;
}();

// Indexes into WHITE_KEY_NOTES that the melody generators start from and stay above.
constexpr int32_t C4_WHITE_INDEX = 14;
constexpr int32_t B3_WHITE_INDEX = 13;

// The 61 notes 36 to 96.
constexpr std::array<uint8_t, 61> CHROMATIC_NOTES = [] {
  std::array<uint8_t, 61> notes{};
  for (int i = 0; i < 61; ++i) notes[i] = uint8_t(36 + i);
  return notes;
}();

// The keyboard's range, C2 to C7.
constexpr uint8_t FIRST_KEY_NOTE = 36;
constexpr uint8_t LAST_KEY_NOTE = 96;
constexpr bool onKeyboard(int note) { return note >= FIRST_KEY_NOTE && note <= LAST_KEY_NOTE; }

// Whether a note (or a semitone of the octave, 0 for C) is a black key.
constexpr bool isBlackKey(int note) {
  const int semitone = note % 12;
  return semitone == 1 || semitone == 3 || semitone == 6 || semitone == 8 || semitone == 10;
}
