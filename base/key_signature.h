// The key signature the learner reads in, as the number of fifths (-7 for
// seven flats .. 7 for seven sharps), and how a sounding note is spelled in
// it: which white key it is written on and which way that key is altered.
// The staff, the keys, the exercises and the files all spell through here.
#pragma once

#include <cstdint>

#include "base/spelled_note.h"

constexpr int32_t LOWEST_KEY_FIFTHS = -7;
constexpr int32_t HIGHEST_KEY_FIFTHS = 7;
// No key chosen: the staff writes the white keys only, as it always has.
constexpr int32_t NO_KEY = -100;

constexpr bool isKeyFifths(int32_t fifths) { return fifths >= LOWEST_KEY_FIFTHS && fifths <= HIGHEST_KEY_FIFTHS; }
// A chosen key's fifths; no key reads as C major.
constexpr int32_t fifthsOf(int32_t key) { return isKeyFifths(key) ? key : 0; }

// The letter of a white key, C 0 .. B 6, and of the white key a written
// pitch stands on (a pitch between white keys stands on the one below).
int32_t stepOfPitch(int32_t pitch);
// How the key alters a letter: +1 sharp, -1 flat, 0 natural.
int32_t keyAlteration(int32_t fifths, int32_t step);

// The alteration a note's accidental bits give, +1, -1 or 0, read as the
// sounding pitch reads them (the sharp wins when both bits are set).
int32_t alterationOfBits(uint8_t accidentals);
uint8_t bitsOfAlteration(int32_t alteration);

// A sounding note spelled in `fifths`: a note of the key's scale as the key
// writes it (F sharp in G major, B flat in F major, E sharp in F sharp
// major); any other note as a natural when it is a white key, else as the
// white key below raised in C major and in the sharp keys, or the white key
// above lowered in the flat keys.
struct Spelling {
  uint8_t pitch = 0;  // the white key written
  uint8_t accidentals = 0;
};
Spelling spellInKey(int32_t sounding, int32_t fifths);

// Whether a sounding note belongs to the major scale of `fifths`.
bool inKeyScale(int32_t sounding, int32_t fifths);
// The sounding tonic of the major key nearest above or at `from`.
int32_t tonicAtOrAbove(int32_t from, int32_t fifths);

// The note a white key's letter reads as under `key` (F#4 for F4 in G
// major, Gb4 for G4 in D flat major); under no key the white key itself.
SpelledNote letterInKey(int32_t whiteKey, int32_t key);
// A key played, spelled as `key` writes it (under no key: plainly).
SpelledNote playedInKey(int32_t sounding, int32_t key);
