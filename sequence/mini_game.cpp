#include "sequence/mini_game.h"

#include <algorithm>
#include <string>

#include "base/key_notes.h"
#include "base/key_signature.h"
#include "base/modes.h"
#include "base/translation.h"
#include "base/window_events.h"
#include "platform/platform.h"
#include "sequence/hearing_exercise.h"
#include "sequence/note_sequence.h"
#include "sequence/random.h"

namespace {

constexpr int STREAM_FIRST_NOTE = 4;
constexpr int STREAM_END = 54;  // slots 54..63 are rests again
constexpr int32_t LOWEST_INDEX = B3_WHITE_INDEX;
constexpr int32_t HIGHEST_INDEX = 22;  // D5

constexpr int32_t FIRST_GATE_TICK = 54;
constexpr int32_t SECOND_GATE_TICK = 118;
constexpr int32_t FIRST_GATE_SCORE = 3500;
constexpr int32_t SECOND_GATE_SCORE = 8000;
// The result's message changes at each gate and once more past each.
constexpr int32_t PAST_FIRST_GATE_SCORE = 6000;
constexpr int32_t PAST_SECOND_GATE_SCORE = 13000;

constexpr int GAME_SCORE_BOX = 1027;
constexpr int GAME_HIGH_SCORE_BOX = 1028;
constexpr int GAME_MESSAGE_BOX = 1026;
constexpr int CLEAR_HIGH_SCORE_BUTTON = 1025;

NoteEvent streamSlot(int slot, uint8_t pitch) { return {uint16_t(slot * 32), uint8_t(NoteLength::Half), pitch, 0}; }

void showGameScores(platform::DialogHandle dialog, int32_t score, int32_t highScore) {
  platform::setDialogItemText(dialog, GAME_SCORE_BOX, std::to_string(uint32_t(score)));
  platform::setDialogItemText(dialog, GAME_HIGH_SCORE_BOX, std::to_string(uint32_t(highScore)));
  platform::setDialogItemText(dialog, GAME_MESSAGE_BOX, translated(gameMessage(score)));
}

bool gameDialogProc(int32_t score, int32_t& highScore, platform::DialogHandle dialog, platform::DialogEvent event,
                    int commandId) {
  if (event == platform::DialogEvent::Init) {
    showGameScores(dialog, score, highScore);
    return true;
  }
  switch (commandId) {
    case CLEAR_HIGH_SCORE_BUTTON:
      highScore = 0;
      platform::setDialogItemText(dialog, GAME_HIGH_SCORE_BOX, "0");
      return true;
    case IDOK:
      platform::endDialog(dialog, IDOK);
      return true;
    default:
      return false;  // a cancel request is ignored: only OK closes the result
  }
}

}  // namespace

namespace {

// The white keys the stream walks over and where it starts, by index into
// WHITE_KEY_NOTES; on the grand staff its notes stand on both staves.
struct StreamWalk {
  int32_t lowest = LOWEST_INDEX, highest = HIGHEST_INDEX;
  int32_t startShift = 0;
  bool grandStaff = false;
};

// The bass staff's stream stands on the treble stream's rows: D2 under the
// first ledger line up to F3 on the fourth line, as B3 up to D5 in the
// treble clef, so that the same picture is read in the other clef.
constexpr int32_t SAME_ROWS_ON_BASS_STAFF = -12;
// The grand staff's stream walks from B2 to D5, as far below middle C as the
// treble stream reaches above it, so that both staves have their share; it
// starts between F3 and F4.
constexpr int32_t GRAND_LOWEST_INDEX = 6;
constexpr int32_t GRAND_START_SHIFT = -4;

StreamWalk streamWalkFor(int32_t clef, const NoteSpan& span) {
  if (span.isSet()) {
    const int32_t shift = clef == BassClef ? SAME_ROWS_ON_BASS_STAFF : clef == GrandStaff ? GRAND_START_SHIFT : 0;
    return {span.lowest, span.highest, shift, clef == GrandStaff};
  }
  switch (clef) {
    case BassClef:
      return {LOWEST_INDEX + SAME_ROWS_ON_BASS_STAFF, HIGHEST_INDEX + SAME_ROWS_ON_BASS_STAFF,
              SAME_ROWS_ON_BASS_STAFF, false};
    case GrandStaff: return {GRAND_LOWEST_INDEX, HIGHEST_INDEX, GRAND_START_SHIFT, true};
    default: return {};
  }
}

// With the span's black keys taken in, one note in three becomes the black
// key a semitone above or below it (a draw says which; the other way where
// that is no black key or leaves the span), spelled as the key spells it.
constexpr int32_t BLACK_KEY_DRAWS = 10923;

struct SoundSpan {
  int32_t lowest = 0, highest = 0;
};

// The sounds a span of letters takes in under a key: from its lowest letter
// to its highest, each as the key alters it.
SoundSpan soundsOf(const StreamWalk& walk, int32_t key) {
  const uint8_t low = WHITE_KEY_NOTES[size_t(walk.lowest)], high = WHITE_KEY_NOTES[size_t(walk.highest)];
  return {low + keyAlteration(key, stepOfPitch(low)), high + keyAlteration(key, stepOfPitch(high))};
}

void toBlackKey(NoteEvent& note, int32_t key, const SoundSpan& sounds) {
  const int32_t sounding = soundingPitch(note);
  const int32_t first = drawRandom() >= 16384 ? 1 : -1;
  for (const int32_t way : {first, -first}) {
    const int32_t black = sounding + way;
    if (!isBlackKey(black) || black < sounds.lowest || black > sounds.highest) continue;
    const Spelling spelled = spellInKey(black, key);
    note.pitch = spelled.pitch;
    note.accidentals = spelled.accidentals;
    return;
  }
}

}  // namespace

void NoteSequence::setNoteWeights(const std::array<int32_t, SPELLED_NOTE_COUNT>& weights,
                                  const std::vector<SpelledNote>& leading) {
  noteWeights = weights;
  leadingNotes = leading;
  weighted = true;
}

void NoteSequence::clearNoteWeights() {
  weighted = false;
  leadingNotes.clear();
}

// One draw over the stream's keys by their weights, leaving out the key of
// the two slots before when they are the same.
int32_t NoteSequence::weightedIndex(int32_t lowest, int32_t highest, int32_t previous, int32_t beforePrevious,
                                    int32_t key) {
  const int32_t barred = previous == beforePrevious ? previous : -1;
  // A letter weighs as the note the key makes of it, spelled as the record
  // counts it: Gb4 in D flat major, F#4 in G major.
  auto weightOf = [&](int32_t index) {
    return std::max(1, noteWeights[letterInKey(WHITE_KEY_NOTES[size_t(index)], key)]);
  };
  int64_t total = 0;
  for (int32_t index = lowest; index <= highest; ++index)
    if (index != barred) total += weightOf(index);
  int64_t target = int64_t(drawRandom()) * total / (RANDOM_MAX + 1);
  for (int32_t index = lowest; index <= highest; ++index) {
    if (index == barred) continue;
    target -= weightOf(index);
    if (target < 0) return index;
  }
  return highest == barred ? highest - 1 : highest;
}

void NoteSequence::generateGameStream() { generateGameStream(TrebleClef); }

void NoteSequence::generateGameStream(int32_t clef, const NoteSpan& span) { generateGameStream(clef, span, NO_KEY); }

int32_t NoteSequence::judgeSoundingKey(uint8_t key) const {
  const NoteEvent& note = userNotes[size_t(scrollPosition)];
  if (note.pitch == 0) return Rest;
  return soundingPitch(note) == key ? Hit : Miss;
}

void NoteSequence::generateGameStream(int32_t clef, const NoteSpan& span, int32_t key) {
  const StreamWalk walk = streamWalkFor(clef, span);
  for (int slot = 0; slot < STREAM_FIRST_NOTE; ++slot) userNotes[size_t(slot)] = streamSlot(slot, 0);
  int32_t index = C4_WHITE_INDEX + drawRandom() / 4096 + walk.startShift;
  if (index < walk.lowest) index = walk.lowest;
  if (index > walk.highest) index = walk.highest;
  int32_t previous = -1, beforePrevious = -2;
  std::vector<int32_t> leading;
  for (SpelledNote due : leadingNotes)
    for (int32_t i = walk.lowest; i <= walk.highest; ++i)
      if (letterInKey(WHITE_KEY_NOTES[size_t(i)], key) == due) leading.push_back(i);
  leadingNotes.clear();  // only the game's first stream opens with them
  const bool blackKeysIn = span.isSet() && span.blackKeys && isKeyFifths(key);
  const SoundSpan sounds = soundsOf(walk, fifthsOf(key));
  for (int slot = STREAM_FIRST_NOTE; slot < STREAM_END; ++slot) {
    // The weak-notes aid draws each note by its weight instead of walking.
    if (weighted) {
      const size_t lead = size_t(slot - STREAM_FIRST_NOTE);
      index = lead < leading.size() ? leading[lead]
                                    : weightedIndex(walk.lowest, walk.highest, previous, beforePrevious, key);
      beforePrevious = previous;
      previous = index;
    }
    const uint8_t pitch = WHITE_KEY_NOTES[size_t(index)];
    NoteEvent note = streamSlot(slot, pitch);
    if (isKeyFifths(key)) note.accidentals = bitsOfAlteration(keyAlteration(key, stepOfPitch(pitch)));
    if (blackKeysIn && drawRandom() < BLACK_KEY_DRAWS) toBlackKey(note, key, sounds);
    if (walk.grandStaff) note.staff = grandStaffFor(note.pitch);
    userNotes[size_t(slot)] = note;
    if (weighted) continue;
    int32_t candidate = 0;
    do candidate = index + wideWhiteKeyStep(drawRandom());
    while (candidate < walk.lowest || candidate > walk.highest);
    index = candidate;
  }
  for (int slot = STREAM_END; slot < NOTE_CAPACITY; ++slot) userNotes[size_t(slot)] = streamSlot(slot, 0);
  userCount_ = NOTE_CAPACITY;
}

// Three stages of 50 notes; each quickens half-way and the first two end at a
// gate that the score must pass for the next stage to come.
PaceAction gamePaceStep(int32_t counter, int32_t score) {
  switch (counter) {
    case 32: return {false, 1800, false};
    case FIRST_GATE_TICK: return score > FIRST_GATE_SCORE ? PaceAction{false, 1600, true} : PaceAction{true, 0, false};
    case 96: return {false, 1300, false};
    case SECOND_GATE_TICK: return score > SECOND_GATE_SCORE ? PaceAction{false, 1000, true} : PaceAction{true, 0, false};
    case 160: return {false, 700, false};
    case 182: return {true, 0, false};
    default: return {};
  }
}

int32_t gameStageReached(int32_t counter, int32_t score) {
  // At a gate's own tick the game is past it only when the score opened it.
  if (counter > SECOND_GATE_TICK || (counter == SECOND_GATE_TICK && score > SECOND_GATE_SCORE)) return 3;
  if (counter > FIRST_GATE_TICK || (counter == FIRST_GATE_TICK && score > FIRST_GATE_SCORE)) return 2;
  return 1;
}

const char* gameMessage(int32_t score) {
  if (score <= FIRST_GATE_SCORE) return SCORE_MESSAGES[0];
  if (score <= PAST_FIRST_GATE_SCORE) return SCORE_MESSAGES[1];
  if (score <= SECOND_GATE_SCORE) return SCORE_MESSAGES[2];
  if (score <= PAST_SECOND_GATE_SCORE) return SCORE_MESSAGES[3];
  return SCORE_MESSAGES[4];
}

void runGameScoreDialog(int32_t score, int32_t& highScore) {
  platform::runModalDialog("IDD_GAME_SCORE", [score, &highScore](platform::DialogHandle dialog,
                                                                 platform::DialogEvent event, int commandId) {
    return gameDialogProc(score, highScore, dialog, event, commandId);
  });
}
