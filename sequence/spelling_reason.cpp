/*
 * Explains a spelling mistake: an answered note that sounds the same as the question's note at
 * that time and staff but is written differently. spellingReason finds the first such answer and
 * passes the pair on, with the question's next note. The sentence then depends on whether there is
 * a key, whether the note belongs to its scale, and whether it leads by a semitone into the next
 * note.
 */
#include "sequence/spelling_reason.h"

#include "base/key_signature.h"
#include "base/translation.h"

namespace {

// Ordered by rising fifths, because majorKeyName indexes it by fifths less LOWEST_KEY_FIFTHS; an
// entry out of place would name the wrong key.
const char* const MAJOR_KEY_NAMES[HIGHEST_KEY_FIFTHS - LOWEST_KEY_FIFTHS + 1] = {
    textToTranslate("変ハ長調"), textToTranslate("変ト長調"), textToTranslate("変ニ長調"),
    textToTranslate("変イ長調"), textToTranslate("変ホ長調"), textToTranslate("変ロ長調"),
    textToTranslate("ヘ長調"),   textToTranslate("ハ長調"),   textToTranslate("ト長調"),
    textToTranslate("ニ長調"),   textToTranslate("イ長調"),   textToTranslate("ホ長調"),
    textToTranslate("ロ長調"),   textToTranslate("嬰ヘ長調"), textToTranslate("嬰ハ長調"),
};

// Indexed by alteration + 1, so -1, 0 and +1 pick flat, natural and sharp.
const char* const SIGNS[] = {"♭", "♮", "♯"};

// The note the question writes a semitone from `asked`'s sound, where the
// one after it is of the key and `asked` is not: the way it leads, +1 up,
// -1 down; 0 where it leads nowhere by a semitone.
int32_t leadingWay(const NoteEvent& asked, const NoteEvent* after, int32_t fifths) {
  // In C major, a sounding 66 before 67 gives +1, 70 before 69 gives -1, and 66 before 69 gives 0.
  // The last note of the question has none after it and leads nowhere.
  if (after == nullptr || inKeyScale(soundingPitch(asked), fifths) || !inKeyScale(soundingPitch(*after), fifths))
    return 0;
  const int32_t way = int32_t(soundingPitch(*after)) - int32_t(soundingPitch(asked));
  return way == 1 || way == -1 ? way : 0;
}

std::string reasonFor(int32_t position, const NoteEvent& asked, const NoteEvent* after, const NoteEvent& given,
                      int32_t key) {
  const std::string number = std::to_string(position + 1);
  const std::string right = writtenNoteName(asked, key), wrong = writtenNoteName(given, key);
  // Settled first, since the cases below ask about a scale and need a real key.
  if (!isKeyFifths(key)) return filledIn(translated("%1つ目の音は %2 と書きます。%3 ではありません。"), {number, right, wrong});
  if (inKeyScale(soundingPitch(asked), key))
    return filledIn(translated("%1つ目の音は%2の音階の音なので %3 と書きます。%4 ではありません。"),
                    {number, majorKeyName(key), right, wrong});
  switch (leadingWay(asked, after, key)) {
    case 1:
      return filledIn(translated("%1つ目の音は %2 へ半音上がる音なので、下の音を上げて %3 と書きます。%4 ではありません。"),
                      {number, writtenNoteName(*after, key), right, wrong});
    case -1:
      return filledIn(translated("%1つ目の音は %2 へ半音下がる音なので、上の音を下げて %3 と書きます。%4 ではありません。"),
                      {number, writtenNoteName(*after, key), right, wrong});
    default: return filledIn(translated("%1つ目の音は %2 と書きます。%3 ではありません。"), {number, right, wrong});
  }
}

}  // namespace

std::string writtenNoteName(const NoteEvent& note, int32_t key) {
  static const char LETTERS[] = "CDEFGAB";
  const int32_t step = stepOfPitch(note.pitch);
  const int32_t alteration = alterationOfBits(note.accidentals);
  std::string name(1, LETTERS[step]);
  // A natural is shown only where the key alters that letter: F in G major is written F♮, but in C
  // major plain F.
  if (alteration != 0 || keyAlteration(fifthsOf(key), step) != 0) name += SIGNS[alteration + 1];
  // The octave comes from the written pitch: 60 gives C4, and with a flat it is still octave 4
  // although it sounds 59.
  return name + std::to_string(note.pitch / 12 - 1);
}

std::string majorKeyName(int32_t fifths) {
  return translated(MAJOR_KEY_NAMES[fifthsOf(fifths) - LOWEST_KEY_FIFTHS]);
}

std::string spellingReason(const NoteEvent* question, size_t questionCount, const NoteEvent* answer,
                           size_t answerCount, int32_t key) {
  // Answers lead the search, so the first misspelt one in their order is explained and the rest
  // are not.
  for (size_t j = 0; j < answerCount; ++j) {
    const NoteEvent& given = answer[j];
    for (size_t i = 0; i < questionCount; ++i) {
      const NoteEvent& asked = question[i];
      if (asked.time != given.time || asked.staff != given.staff) continue;
      // A wrong sound is not a spelling mistake and gets no reason.
      if (soundingPitch(asked) != soundingPitch(given)) continue;
      if (asked.pitch == given.pitch && asked.accidentals == given.accidentals) break;  // right as written
      // The next note is taken by its place in the list, so it may belong to the same chord.
      return reasonFor(int32_t(i), asked, i + 1 < questionCount ? &question[i + 1] : nullptr, given, key);
    }
  }
  return {};
}
