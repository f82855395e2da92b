// The key heard before an ear-training question: its tonic chord, then a rest.
#include <array>
#include <cstddef>

#include "sequence/note_sequence.h"

namespace {

constexpr uint8_t NOTE_ON = 0x90;
constexpr uint8_t NOTE_OFF = 0x80;
// Softer than the question's notes, which must stand out against it.
constexpr uint8_t CHORD_VELOCITY = 96;
constexpr uint32_t CHORD_MS = 1024;     // a half note at the program's tempo
constexpr uint32_t REST_AFTER_MS = 512;  // a quarter rest, then the question
constexpr std::array<uint8_t, 3> MAJOR_TRIAD = {0, 4, 7};
constexpr int EVENTS_OF_CHORD = 2 * int(MAJOR_TRIAD.size());

// The tonic at or below the note, so that the question's first note is heard
// within the octave above the chord's root.
uint8_t tonicRootFor(uint8_t firstNote, int32_t tonicPitchClass) {
  const int32_t above = ((int32_t(firstNote) - tonicPitchClass) % 12 + 12) % 12;
  return uint8_t(firstNote - above);
}

}  // namespace

bool NoteSequence::compileQuestionWithTonic(int32_t tonicPitchClass) {
  if (!compile(Question)) return false;
  if (compiledCount + EVENTS_OF_CHORD > COMPILED_CAPACITY) return true;
  for (int i = compiledCount - 1; i >= 0; --i) compiledEvents[size_t(i + EVENTS_OF_CHORD)] = compiledEvents[size_t(i)];
  const uint8_t root = tonicRootFor(soundingPitch(questionNotes[0]), tonicPitchClass);
  for (size_t i = 0; i < MAJOR_TRIAD.size(); ++i) {
    const uint8_t note = uint8_t(root + MAJOR_TRIAD[i]);
    compiledEvents[i] = {0, packMessage(NOTE_ON, note, CHORD_VELOCITY)};
    compiledEvents[i + MAJOR_TRIAD.size()] = {i == 0 ? CHORD_MS : 0u, packMessage(NOTE_OFF, note, CHORD_VELOCITY)};
  }
  compiledEvents[size_t(EVENTS_OF_CHORD)].delay += REST_AFTER_MS;
  compiledCount += EVENTS_OF_CHORD;
  leadEvents = EVENTS_OF_CHORD;
  return true;
}
