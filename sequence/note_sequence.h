// The notes on the staff with their undo history, the hearing question, the
// mini-game's scroll position and the compiled playback list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/clef.h"
#include "base/midi_event.h"
#include "base/modes.h"
#include "base/spelled_note.h"

struct NoteEvent {
  uint16_t time = 0;        // time units, 64 per whole note
  uint8_t length = 0;       // 64, 32 or 16
  uint8_t pitch = 0;        // MIDI note, 0 = rest
  uint8_t accidentals = 0;  // bit 0 up a semitone, bit 1 down
  uint8_t staff = 0;        // a StaffOfNote: on the grand staff, the staff it stands on
  bool operator==(const NoteEvent&) const = default;
};

// The accidental bits a note is written with. Any of bits 0 to 4 makes an
// accidental; with both of these set, the sharp wins.
constexpr uint8_t SHARP_ACCIDENTAL = 0x01;
constexpr uint8_t FLAT_ACCIDENTAL = 0x02;

// The MIDI note a written note sounds.
uint8_t soundingPitch(const NoteEvent& note);
// The note as it is written and read: F#4 and Gb4 apart.
SpelledNote spelledNoteOf(const NoteEvent& note);

enum NoteArea : int32_t { User = 0, Question = 1 };

constexpr int NOTE_CAPACITY = 64;
constexpr int UNDO_CAPACITY = 3;
constexpr int COMPILED_CAPACITY = 2 * NOTE_CAPACITY;
constexpr int STAFF_TIME_UNITS = 320;

struct UndoEntry {
  uint16_t time = 0;
  uint8_t pitch = 0;
  uint8_t accidentals = 0;
};

// What the notes read of the program's state, filled in by the object above:
// the mode decides what the staff shows and which area plays, the hearing
// level how long a question is.
struct ModeAndLevel {
  std::function<Mode()> mode;
  std::function<int32_t()> hearingLevel;
};

class NoteSequence {
 public:
  // Clears and seeds the random generator with the time.
  explicit NoteSequence(ModeAndLevel program);

  int32_t userCount_ = 0;
  int32_t questionCount = 0;
  std::array<NoteEvent, NOTE_CAPACITY> userNotes{};
  std::array<NoteEvent, NOTE_CAPACITY> questionNotes{};
  // The compiled list lives in fixed storage; `hasCompiled` says whether a
  // list is held (made by compile, released by freeCompiled).
  std::array<MidiEvent, COMPILED_CAPACITY> compiledEvents{};
  int32_t compiledCount = 0;
  bool hasCompiled = false;
  // Events the list plays before the area's notes: the tonic chord.
  int32_t leadEvents = 0;
  std::array<UndoEntry, UNDO_CAPACITY> undoHistory{};
  int32_t undoDepth = 0;
  int32_t scrollPosition = 0;

  // Notes and undo.
  void clear();
  bool addNote(const NoteEvent& note);
  bool removeNote(const NoteEvent& note);
  bool undo();
  // Raises (+1) or lowers (-1) the newest note still on the staff by a
  // semitone on its own line: a flat becomes a natural, a natural a sharp.
  // Refused past a sharp or a flat, or where the note would duplicate one.
  bool alterNewest(int32_t semitones);
  // The i-th note as the staff shows it in the current mode; false for none.
  bool noteForDisplay(int i, NoteEvent& out) const;
  int32_t userCount() const { return userCount_; }
  void advanceScroll();
  int32_t judgeKey(uint8_t key) const;  // a KeyJudgement

  // Playback compiler.
  bool compile(int32_t area);
  bool freeCompiled();
  // Twice the notes of the area the mode plays, and the lead before them.
  int32_t eventCount() const;
  const MidiEvent* compiledList() const { return hasCompiled ? compiledEvents.data() : nullptr; }

  // Hearing exercise. The clef moves the questions onto its staff: an octave
  // down on the bass staff, on the grand staff wholly on one staff chosen at
  // random; a span that is set keeps every note within it.
  void generateQuestion(int32_t level);
  void generateQuestion(int32_t level, int32_t clef, const NoteSpan& span = {});
  // Under a key (fifths) the question keeps to its scale: level 1 starts on
  // the tonic, levels 2 and 4 on a note of the tonic chord, and every note
  // is the key's; under NO_KEY it is the question above. Level 6, which
  // adds notes from outside the key, needs a key: under NO_KEY it makes
  // nothing, as a level outside the levels does.
  void generateQuestion(int32_t level, int32_t clef, const NoteSpan& span, int32_t key);
  bool checkAnswer() const;
  int32_t questionLength() const;
  // The question's list with the key's tonic chord before it and a short
  // rest between, so that the first note is heard in the key (C major:
  // tonic pitch class 0). The chord stands on the tonic at or below the
  // question's first note.
  bool compileQuestionWithTonic(int32_t tonicPitchClass = 0);

  // Mini-game. The bass staff's stream stands on the treble stream's rows,
  // twelve white keys lower; the grand staff's walks across both staves; a
  // span that is set keeps every note within it.
  void generateGameStream();
  void generateGameStream(int32_t clef, const NoteSpan& span = {});
  // Under a key the stream's notes are the key's, each read by its sound.
  void generateGameStream(int32_t clef, const NoteSpan& span, int32_t key);
  // The game's judging under a key: the sounding pitch of the note at the
  // judge position against the key played.
  int32_t judgeSoundingKey(uint8_t key) const;
  // The weak-notes aid: the stream's notes drawn by these weights (by note
  // as spelled, each letter read in the stream's key) instead of the walk, and each question's notes leant towards them
  // within its level's rules, until cleared; cleared, the stream is the walk.
  // The leading notes (those due today) open the next stream, in their order,
  // where the stream's keys hold them.
  void setNoteWeights(const std::array<int32_t, SPELLED_NOTE_COUNT>& weights, const std::vector<SpelledNote>& leadingNotes = {});
  void clearNoteWeights();

 private:
  ModeAndLevel program;
  bool weighted = false;
  std::array<int32_t, SPELLED_NOTE_COUNT> noteWeights{};
  std::vector<SpelledNote> leadingNotes;
  int32_t weightedIndex(int32_t lowest, int32_t highest, int32_t previous, int32_t beforePrevious, int32_t key);
};
