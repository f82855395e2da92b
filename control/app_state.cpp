#include "control/app_state.h"

#include "base/window_events.h"
#include "sequence/mini_game.h"
#include "sequence/note_sequence.h"
#include "sound/midi_out.h"
#include "view/main_view.h"

namespace {

int32_t modeButton(int32_t mode) {
  switch (mode) {
    case Keyboard: return CMD_MODE_KEYBOARD;
    case Record: return CMD_MODE_RECORD;
    case Hearing: return CMD_MODE_HEARING;
    case Game: return CMD_MODE_GAME;
    default: return 0;
  }
}

int32_t noteLengthButton(int32_t length) {
  switch (length) {
    case Whole: return CMD_WHOLE;
    case Half: return CMD_HALF;
    case Quarter: return CMD_QUARTER;
    case Eraser: return CMD_ERASER;
    default: return 0;
  }
}

}  // namespace

bool AppState::setMode(int32_t target) {
  if (phase != Ready && phase != Input) return false;
  if (target == mode) return false;
  phase = Ready;
  toolbar.enableButton(CMD_PLAY, 1);
  toolbar.enableButton(CMD_STOP, 0);
  toolbar.enableButton(CMD_CHECK, 0);

  const int32_t previous = mode;
  toolbar.checkModeButton(modeButton(target));
  switch (target) {
    case Keyboard:
      sound.setProgram(instrumentTable[size_t(instrumentIndex)].program);
      if (previous != Record) notes.clear();
      break;
    case Record:
      sound.setProgram(instrumentTable[size_t(instrumentIndex)].program);
      view.placeRecordCursor(0, 0);
      if (previous != Keyboard) notes.clear();
      break;
    case Hearing:
      setHearingLevel(1);
      sound.setProgram(instrumentTable[0].program);
      notes.clear();
      break;
    case Game:
      sound.setProgram(instrumentTable[0].program);
      notes.clear();
      break;
    default:
      break;
  }
  mode = target;
  view.forgetAnswer();
  view.redrawStaff();
  view.drawStatusLine();
  return true;
}

bool AppState::setNoteLength(int32_t value) {
  if (value == noteLength) return false;
  noteLength = value;
  if (const int32_t button = noteLengthButton(value); button != 0) toolbar.checkNoteLengthButton(button);
  if (mode == Record && value != Eraser) view.placeRecordCursor(-1, 0);
  return true;
}

bool AppState::setHearingLevel(int32_t value) {
  hearingLevel = value;
  if (hearingLevel < 1) hearingLevel = 1;
  const int32_t highest = highestHearingLevel(isKeyFifths(key));
  if (hearingLevel > highest) hearingLevel = highest;
  return true;
}

bool AppState::setInstrument(int32_t value) {
  instrumentIndex = value;
  if (instrumentIndex >= int32_t(instrumentTable.size())) instrumentIndex = 0;
  if (instrumentIndex < 0) instrumentIndex = int32_t(instrumentTable.size()) - 1;
  sound.setProgram(instrumentTable[size_t(instrumentIndex)].program);
  return true;
}

void AppState::setHighScore(int32_t value) { highScore = value; }

bool AppState::setPracticeSpan(const NoteSpan& span) {
  if (!span.isSet()) {
    if (span != NoteSpan{}) return false;
    practiceSpan = span;
    return true;
  }
  const int32_t lowest = lowestWritableIndex(clef), highest = highestWritableIndex(clef);
  if (span.lowest < lowest || span.highest > highest) return false;
  practiceSpan = span;
  return true;
}

bool AppState::setClef(int32_t value) {
  if (!isClef(value) || value == clef || phase != Ready) return false;
  clef = value;
  if (!setPracticeSpan(practiceSpan)) practiceSpan = {};
  notes.clear();
  view.placeRecordCursor(0, 0);
  view.clefChanged();
  return true;
}

bool AppState::setKey(int32_t value) {
  if ((!isKeyFifths(value) && value != NO_KEY) || value == key || phase != Ready) return false;
  key = value;
  view.keyChanged();
  // The level of notes outside the key goes with the key.
  if (hearingLevel > highestHearingLevel(isKeyFifths(key))) {
    setHearingLevel(hearingLevel);
    view.drawStatusLine();
  }
  return true;
}

int32_t AppState::applyGameJudgement(int32_t judgement) {
  switch (judgement) {
    case Rest:
      phase = Playing;
      return 0;
    case Hit: {
      phase = Good;
      const int32_t points = missed == 1 ? POINTS_FOR_HIT_AFTER_MISS : POINTS_FOR_HIT;
      score += points;
      return points;
    }
    case Miss:
      missed = 1;
      phase = Bad;
      return 0;
    default:
      return 0;
  }
}

void AppState::takeBackGamePoints(int32_t points) { score -= points; }
