#include "base/key_signature.h"

namespace {

constexpr int32_t STEP_SEMITONES[7] = {0, 2, 4, 5, 7, 9, 11};
// The letters the sharps fall on in their order, F C G D A E B; the flats
// take them backwards.
constexpr int32_t SHARP_ORDER[7] = {3, 0, 4, 1, 5, 2, 6};

constexpr uint8_t SHARP_BIT = 0x01;
constexpr uint8_t FLAT_BIT = 0x02;
constexpr uint8_t ANY_ACCIDENTAL_BITS = 0x1F;

int32_t semitoneOf(int32_t note) { return ((note % 12) + 12) % 12; }

}  // namespace

int32_t stepOfPitch(int32_t pitch) {
  const int32_t semitone = semitoneOf(pitch);
  int32_t step = 0;
  while (step + 1 < 7 && STEP_SEMITONES[step + 1] <= semitone) ++step;
  return step;
}

int32_t keyAlteration(int32_t fifths, int32_t step) {
  for (int32_t k = 0; k < 7; ++k) {
    if (fifths > k && SHARP_ORDER[k] == step) return 1;
    if (-fifths > k && SHARP_ORDER[6 - k] == step) return -1;
  }
  return 0;
}

int32_t alterationOfBits(uint8_t accidentals) {
  if (!(accidentals & ANY_ACCIDENTAL_BITS)) return 0;
  if (accidentals & SHARP_BIT) return 1;
  if (accidentals & FLAT_BIT) return -1;
  return 0;
}

uint8_t bitsOfAlteration(int32_t alteration) {
  return alteration > 0 ? SHARP_BIT : alteration < 0 ? FLAT_BIT : 0;
}

Spelling spellInKey(int32_t sounding, int32_t fifths) {
  const int32_t semitone = semitoneOf(sounding);
  // A note of the scale: the letter whose altered sound it is.
  for (int32_t step = 0; step < 7; ++step) {
    const int32_t alteration = keyAlteration(fifths, step);
    if (semitoneOf(STEP_SEMITONES[step] + alteration) != semitone) continue;
    // B sharp is a C of the octave below, C flat a B of the octave above.
    const int32_t written = sounding - alteration;
    return {uint8_t(written), bitsOfAlteration(alteration)};
  }
  const bool white = semitone == STEP_SEMITONES[stepOfPitch(semitone)];
  if (white) return {uint8_t(sounding), 0};
  if (fifths < 0) return {uint8_t(sounding + 1), FLAT_BIT};
  return {uint8_t(sounding - 1), SHARP_BIT};
}

bool inKeyScale(int32_t sounding, int32_t fifths) {
  const int32_t semitone = semitoneOf(sounding);
  for (int32_t step = 0; step < 7; ++step)
    if (semitoneOf(STEP_SEMITONES[step] + keyAlteration(fifths, step)) == semitone) return true;
  return false;
}

int32_t tonicAtOrAbove(int32_t from, int32_t fifths) {
  const int32_t tonic = semitoneOf(7 * fifths);
  int32_t note = from;
  while (semitoneOf(note) != tonic) ++note;
  return note;
}

SpelledNote letterInKey(int32_t whiteKey, int32_t key) {
  return spelledNote(whiteKey, keyAlteration(fifthsOf(key), stepOfPitch(whiteKey)));
}

SpelledNote playedInKey(int32_t sounding, int32_t key) {
  const Spelling spelling = spellInKey(sounding, fifthsOf(key));
  return spelledNote(spelling.pitch, alterationOfBits(spelling.accidentals));
}
