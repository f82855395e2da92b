#include "sequence/hearing_exercise.h"

#include "base/key_notes.h"
#include "base/key_signature.h"
#include "base/modes.h"
#include "base/translation.h"
#include "base/window_events.h"
#include "platform/platform.h"
#include "sequence/note_sequence.h"
#include "sequence/random.h"

#include <algorithm>
#include <map>
#include <vector>

const char* const SCORE_MESSAGES[5] = {
    textToTranslate("う～～ん。　　もうひといき！"),
    textToTranslate("もうちょっとだ！　　ガンバって！！"),
    textToTranslate("よくできました！　　次回もガンバってネ。"),
    textToTranslate("やった～　　次はパーフェクトをめざそう！"),
    textToTranslate("すご～～い！！　　パーフェクト！！"),
};

namespace {

constexpr int32_t LOWEST_INDEX = B3_WHITE_INDEX;
constexpr int32_t HIGHEST_INDEX = 21;  // C5
constexpr int32_t SHORT_QUESTION = 5;
constexpr int32_t LONG_QUESTION = 7;

constexpr int HEARING_LEVEL_BOX = 1023;
constexpr int HEARING_SCORE_BOX = 1025;
constexpr int HEARING_MESSAGE_BOX = 1026;

// Levels 2 and 4 start on one of the three notes of the C major chord.
int32_t chordStartIndex(int32_t r) {
  if (r >= 21846) return 18;
  if (r >= 10924) return 16;
  return 14;
}

// Levels 3 and 5 start anywhere from C4 to C5.
int32_t anyStartIndex(int32_t r) { return C4_WHITE_INDEX + r / 4096; }

int32_t narrowStep(int32_t r) { return r >= 16385 ? 1 : -1; }

int32_t mediumStep(int32_t r) {
  if (r >= 24577) return 2;
  if (r >= 16385) return 1;
  if (r >= 8193) return -1;
  return -2;
}

struct LevelRule {
  int32_t length;
  int32_t (*startIndex)(int32_t r);  // null: C4 without a draw
  int32_t (*step)(int32_t r);
};

const LevelRule LEVEL_RULES[OUTSIDE_KEY_LEVEL] = {
    {SHORT_QUESTION, nullptr, nullptr},  // level 1 has its own walk
    {SHORT_QUESTION, chordStartIndex, narrowStep},
    {SHORT_QUESTION, anyStartIndex, narrowStep},
    {LONG_QUESTION, chordStartIndex, mediumStep},
    {LONG_QUESTION, anyStartIndex, wideWhiteKeyStep},
    // The notes from outside the key come on level 4's melody: its steps are
    // small enough that a learner still hears where each one leads.
    {LONG_QUESTION, chordStartIndex, mediumStep},
};

NoteEvent questionNote(int32_t i, int32_t index) {
  return {uint16_t(i * 32), uint8_t(NoteLength::Half), WHITE_KEY_NOTES[size_t(index)], 0};
}

bool hearingDialogProc(int32_t level, int32_t score, platform::DialogHandle dialog, platform::DialogEvent event,
                       int commandId) {
  if (event == platform::DialogEvent::Init) {
    platform::setDialogItemText(dialog, HEARING_LEVEL_BOX, std::to_string(uint32_t(level)));
    platform::setDialogItemText(dialog, HEARING_SCORE_BOX, std::to_string(uint32_t(score)));
    platform::setDialogItemText(dialog, HEARING_MESSAGE_BOX, translated(hearingMessage(score)));
    return true;
  }
  // Only OK closes the result: a cancel request is ignored.
  if (commandId == IDOK) {
    platform::endDialog(dialog, IDOK);
    return true;
  }
  return false;
}

}  // namespace

int32_t wideWhiteKeyStep(int32_t r) {
  if (r >= 27306) return 3;
  if (r >= 21845) return 2;
  if (r >= 16384) return 1;
  if (r >= 10923) return -1;
  if (r >= 5462) return -2;
  return -3;
}

namespace {

// The white keys a question walks over and where its start is moved to.
struct QuestionWalk {
  int32_t lowest = LOWEST_INDEX, highest = HIGHEST_INDEX;
  int32_t startShift = 0;  // white keys added to the level's start, which then stays within the walk
  int32_t semitoneShift = 0;
  uint8_t staff = UpperStaff;
  bool splitAcrossStaves = false;  // on the grand staff by the keys' rule
  bool octaveStart = false;  // a start past the walk moves by octaves before it is held at its end
};

int32_t keptWithin(int32_t index, const QuestionWalk& walk) {
  if (walk.octaveStart) {
    while (index > walk.highest && index - 7 >= walk.lowest) index -= 7;
    while (index < walk.lowest && index + 7 <= walk.highest) index += 7;
  }
  return index < walk.lowest ? walk.lowest : index > walk.highest ? walk.highest : index;
}

using Weights = std::array<int32_t, SPELLED_NOTE_COUNT>;

void storeQuestionNote(std::array<NoteEvent, NOTE_CAPACITY>& out, int32_t i, int32_t index, const QuestionWalk& walk) {
  NoteEvent note = questionNote(i, index);
  note.pitch = uint8_t(note.pitch + walk.semitoneShift);
  note.staff = walk.splitAcrossStaves ? grandStaffFor(note.pitch) : walk.staff;
  out[size_t(i)] = note;
}

// How many of the 32768 draws give each value of a rule's function.
std::map<int32_t, int64_t> drawShares(int32_t (*rule)(int32_t)) {
  std::map<int32_t, int64_t> shares;
  for (int32_t r = 0; r <= RANDOM_MAX; ++r) ++shares[rule(r)];
  return shares;
}

// The weak-notes aid keeps a level's melodies to its rules (its start notes,
// its steps and its range) and only leans each draw towards the notes that
// weigh more: each allowed note is drawn as often as the level's own draw
// would give it, times its weight.
// Under a key each letter weighs as the note the key makes of it.
struct WeightedDraw {
  const Weights& weights;
  const QuestionWalk& walk;
  int32_t key = NO_KEY;
  int64_t weightOf(int32_t index) const {
    return std::max(1, weights[letterInKey((WHITE_KEY_NOTES[size_t(index)] + walk.semitoneShift) & 0x7F, key)]);
  }
  // Among the white keys `from` + each of the shares' offsets that lie in the walk.
  int32_t draw(int32_t from, const std::map<int32_t, int64_t>& shares, bool keptIn) const {
    std::vector<std::pair<int32_t, int64_t>> choices;
    int64_t total = 0;
    for (const auto& [offset, share] : shares) {
      int32_t index = from + offset;
      if (keptIn) index = keptWithin(index, walk);
      else if (index < walk.lowest || index > walk.highest) continue;
      choices.emplace_back(index, share * weightOf(index));
      total += choices.back().second;
    }
    if (choices.empty()) return keptWithin(from, walk);
    int64_t target = int64_t(drawRandom()) * total / (RANDOM_MAX + 1);
    for (const auto& [index, weight] : choices) {
      target -= weight;
      if (target < 0) return index;
    }
    return choices.back().first;
  }
};

// Level 1's steps: up, down, or the same note again.
int32_t firstLevelStep(int32_t r) { return r >= 16384 ? 1 : r < 10922 ? -1 : 0; }

int32_t weightedQuestion(std::array<NoteEvent, NOTE_CAPACITY>& out, int32_t level, const QuestionWalk& walk,
                         const Weights& weights, int32_t key) {
  const LevelRule& rule = LEVEL_RULES[level - 1];
  const WeightedDraw weighted{weights, walk, key};
  const std::map<int32_t, int64_t> steps = drawShares(level == 1 ? firstLevelStep : rule.step);
  int32_t index = level == 1 ? keptWithin(C4_WHITE_INDEX + walk.startShift, walk)
                             : weighted.draw(walk.startShift, drawShares(rule.startIndex), true);
  for (int32_t i = 0; i < rule.length; ++i) {
    storeQuestionNote(out, i, index, walk);
    index = weighted.draw(index, steps, false);
  }
  return rule.length;
}

// The treble questions are the walk over B3..C5 unmoved. A level-1 walk can
// climb at most four white keys from C4, so its upper bound never refuses a
// treble step.
int32_t walkQuestion(std::array<NoteEvent, NOTE_CAPACITY>& out, int32_t level, const QuestionWalk& walk) {
  const LevelRule& rule = LEVEL_RULES[level - 1];
  auto store = [&](int32_t i, int32_t index) { storeQuestionNote(out, i, index, walk); };
  if (level == 1) {
    // The candidate lives across draws: a middle draw keeps it, so a refused
    // step down from B3 stays refused until a step up comes.
    int32_t index = keptWithin(C4_WHITE_INDEX + walk.startShift, walk);
    int32_t candidate = index;
    for (int32_t i = 0; i < rule.length; ++i) {
      store(i, index);
      do {
        const int32_t r = drawRandom();
        if (r >= 16384) candidate = index + 1;
        else if (r < 10922) candidate = index - 1;
      } while (candidate < walk.lowest || candidate > walk.highest);
      index = candidate;
    }
  } else {
    int32_t index = keptWithin(rule.startIndex(drawRandom()) + walk.startShift, walk);
    for (int32_t i = 0; i < rule.length; ++i) {
      store(i, index);
      int32_t candidate = 0;
      do candidate = index + rule.step(drawRandom());
      while (candidate < walk.lowest || candidate > walk.highest);
      index = candidate;
    }
  }
  return rule.length;
}

// Of each note that may lead to the next, one in three does.
constexpr int32_t LEADING_NOTE_DRAWS = 10923;

// The white key a walk may write lowest and highest, as MIDI notes.
int32_t lowestLetter(const QuestionWalk& walk) { return WHITE_KEY_NOTES[size_t(walk.lowest)] + walk.semitoneShift; }
int32_t highestLetter(const QuestionWalk& walk) { return WHITE_KEY_NOTES[size_t(walk.highest)] + walk.semitoneShift; }

// The note from outside the key a semitone from `target` that leads to it,
// written as musicians write such a note: when it leads up, the letter
// below raised (D sharp to E; B natural to C in F major), when it leads
// down, the letter above lowered (E flat to D). None where that note is the
// key's own, would need a double sharp or flat, or leaves the walk.
bool leadingNote(const NoteEvent& target, int32_t up, int32_t key, const QuestionWalk& walk, NoteEvent& lead) {
  const int32_t sounding = soundingPitch(target) - up;
  int32_t letter = target.pitch - up;
  while (isBlackKey(letter)) letter -= up;
  const int32_t alteration = sounding - letter;
  if (alteration < -1 || alteration > 1 || inKeyScale(sounding, key)) return false;
  if (letter < lowestLetter(walk) || letter > highestLetter(walk)) return false;
  lead.pitch = uint8_t(letter);
  lead.accidentals = bitsOfAlteration(alteration);
  lead.staff = walk.splitAcrossStaves ? grandStaffFor(lead.pitch) : walk.staff;
  return true;
}

// The level with notes from outside the key: some notes of a melody in the
// key, never the first nor the last, become the note that leads to the one
// after them, from the side the melody comes from where it can. At least
// one does wherever any can; the note led to stays the key's.
void addLeadingNotes(std::array<NoteEvent, NOTE_CAPACITY>& notes, int32_t count, int32_t key, const QuestionWalk& walk) {
  auto lead = [&](int32_t i) {
    const NoteEvent& target = notes[size_t(i + 1)];
    const int32_t comesUp = soundingPitch(notes[size_t(i)]) <= soundingPitch(target) ? 1 : -1;
    for (const int32_t up : {comesUp, -comesUp})
      if (leadingNote(target, up, key, walk, notes[size_t(i)])) return true;
    return false;
  };
  bool any = false;
  for (int32_t i = 1; i + 1 < count; ++i)
    if (drawRandom() < LEADING_NOTE_DRAWS && lead(i)) {
      any = true;
      ++i;  // the note it leads to
    }
  for (int32_t i = 1; !any && i + 1 < count; ++i) any = lead(i);
}

QuestionWalk bassWalk() {
  return {LOWEST_INDEX, HIGHEST_INDEX, 0, -BASS_SHIFT_SEMITONES, UpperStaff, false, false};
}

QuestionWalk walkFor(int32_t clef, const NoteSpan& span) {
  if (span.isSet()) {
    // The learner's span holds the notes wherever the level would start them.
    const int32_t shift = clef == BassClef ? -BASS_SHIFT_WHITE_KEYS : 0;
    return {span.lowest, span.highest, shift, 0, UpperStaff, clef == GrandStaff, false};
  }
  switch (clef) {
    case BassClef: return bassWalk();
    case GrandStaff:
      // One draw chooses the staff; the question then is that clef's own.
      if (drawRandom() >= 16384) {
        QuestionWalk walk = bassWalk();
        walk.staff = LowerStaff;
        return walk;
      }
      return {};
    default: return {};
  }
}

}  // namespace

void NoteSequence::generateQuestion(int32_t level) { generateQuestion(level, TrebleClef); }

void NoteSequence::generateQuestion(int32_t level, int32_t clef, const NoteSpan& span) {
  generateQuestion(level, clef, span, NO_KEY);
}

void NoteSequence::generateQuestion(int32_t level, int32_t clef, const NoteSpan& span, int32_t key) {
  if (level < 1 || level > highestHearingLevel(isKeyFifths(key))) return;
  QuestionWalk walk = walkFor(clef, span);
  if (isKeyFifths(key)) {
    // The level's starts move from C to the tonic's letter, an octave lower
    // where that leaves the walk.
    walk.startShift += stepOfPitch(tonicAtOrAbove(60, key));
    walk.octaveStart = true;
  }
  questionCount = weighted ? weightedQuestion(questionNotes, level, walk, noteWeights, key)
                           : walkQuestion(questionNotes, level, walk);
  if (!isKeyFifths(key)) return;
  for (int32_t i = 0; i < questionCount; ++i) {
    NoteEvent& note = questionNotes[size_t(i)];
    note.accidentals = bitsOfAlteration(keyAlteration(key, stepOfPitch(note.pitch)));
  }
  if (level == OUTSIDE_KEY_LEVEL) addLeadingNotes(questionNotes, questionCount, key, walk);
}

bool NoteSequence::checkAnswer() const {
  if (userCount_ != questionCount) return false;
  for (int32_t i = 0; i < userCount_; ++i) {
    const NoteEvent& answer = userNotes[size_t(i)];
    const NoteEvent& question = questionNotes[size_t(i)];
    if (answer.pitch != question.pitch || answer.time != question.time || answer.accidentals != question.accidentals)
      return false;
    // On the grand staff the answer stands on the question's staff.
    if (answer.staff != question.staff) return false;
  }
  return true;
}

int32_t NoteSequence::questionLength() const {
  return program.hearingLevel() <= 3 ? SHORT_QUESTION : LONG_QUESTION;
}

const char* hearingMessage(int32_t score) {
  if (score <= 50) return SCORE_MESSAGES[0];
  if (score <= 70) return SCORE_MESSAGES[1];
  if (score <= 80) return SCORE_MESSAGES[2];
  if (score <= 90) return SCORE_MESSAGES[3];
  return SCORE_MESSAGES[4];
}

void runHearingScoreDialog(int32_t level, int32_t score) {
  platform::runModalDialog("IDD_HEARING_SCORE", [level, score](platform::DialogHandle dialog,
                                                               platform::DialogEvent event, int commandId) {
    return hearingDialogProc(level, score, dialog, event, commandId);
  });
}
