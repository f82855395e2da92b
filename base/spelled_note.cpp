#include "base/spelled_note.h"

namespace {

constexpr bool WHITE[12] = {true, false, true, false, true, true, false, true, false, true, false, true};

bool isWhiteClass(int32_t pitch) { return WHITE[((pitch % 12) + 12) % 12]; }
bool isWhiteKey(int32_t pitch) { return pitch >= 0 && pitch <= 127 && isWhiteClass(pitch); }

// How a sounding note's other spelling alters its white key: a black key as
// the flat of the white key above, E and B as Fb and Cb, F and C as E# and
// B#; 0 for D, G and A, which have none with a single sign.
int32_t otherAlteration(int32_t sounding) {
  if (!isWhiteClass(sounding)) return -1;
  if (isWhiteClass(sounding + 1)) return -1;
  if (isWhiteClass(sounding - 1)) return 1;
  return 0;
}

}  // namespace

SpelledNote spelledNote(int32_t written, int32_t alteration) {
  const int32_t sounding = written + alteration;
  if (sounding < 0) return plainNote(0);
  if (sounding > 127) return plainNote(127);
  if (!isWhiteKey(written) || alteration == 0 || otherAlteration(sounding) != alteration) return plainNote(uint8_t(sounding));
  return SpelledNote(sounding + RESPELLED);
}

bool isSpelledNote(SpelledNote note) {
  if (isPlainSpelling(note)) return true;
  const int32_t alteration = otherAlteration(soundingOf(note));
  const int32_t written = soundingOf(note) - alteration;
  return alteration != 0 && written >= 0 && written <= 127;
}

int32_t alterationOf(SpelledNote note) {
  if (isPlainSpelling(note) || !isSpelledNote(note)) return isWhiteClass(soundingOf(note)) ? 0 : 1;
  return otherAlteration(soundingOf(note));
}

int32_t writtenOf(SpelledNote note) { return soundingOf(note) - alterationOf(note); }
