#include "control/app_state.h"

#include "base/window_events.h"
#include "sequence/note_sequence.h"
#include "sound/midi_out.h"
#include "view/main_view.h"

namespace {

int32_t modeButton(Mode mode) {
  switch (mode) {
    case Mode::Keyboard: return CMD_MODE_KEYBOARD;
    case Mode::Record: return CMD_MODE_RECORD;
    case Mode::Hearing: return CMD_MODE_HEARING;
    case Mode::Game: return CMD_MODE_GAME;
  }
  return 0;
}

int32_t noteLengthButton(NoteLength length) {
  switch (length) {
    case NoteLength::Whole: return CMD_WHOLE;
    case NoteLength::Half: return CMD_HALF;
    case NoteLength::Quarter: return CMD_QUARTER;
    case NoteLength::Eraser: return CMD_ERASER;
  }
  return 0;
}

// An aid the menu turns on or off, where its rule lets it change.
bool toggled(bool mayChange, bool& aid) {
  if (!mayChange) return false;
  aid = !aid;
  return true;
}

}  // namespace

bool AppState::setMode(Mode target) {
  if (phase_ != Phase::Ready && phase_ != Phase::Input) return false;
  if (target == mode_) return false;
  phase_ = Phase::Ready;
  toolbar.enableButton(CMD_PLAY, 1);
  toolbar.enableButton(CMD_STOP, 0);
  toolbar.enableButton(CMD_CHECK, 0);

  const Mode previous = mode_;
  toolbar.checkModeButton(modeButton(target));
  switch (target) {
    case Mode::Keyboard:
      sound.setProgram(instrumentTable[size_t(instrumentIndex_)].program);
      if (previous != Mode::Record) notes.clear();
      break;
    case Mode::Record:
      sound.setProgram(instrumentTable[size_t(instrumentIndex_)].program);
      view.placeRecordCursor(0, 0);
      if (previous != Mode::Keyboard) notes.clear();
      break;
    case Mode::Hearing:
      setHearingLevel(1);
      sound.setProgram(instrumentTable[0].program);
      notes.clear();
      break;
    case Mode::Game:
      sound.setProgram(instrumentTable[0].program);
      notes.clear();
      break;
  }
  mode_ = target;
  view.forgetAnswer();
  view.redrawStaff();
  view.drawStatusLine();
  return true;
}

bool AppState::setNoteLength(NoteLength value) {
  if (value == noteLength_) return false;
  noteLength_ = value;
  if (const int32_t button = noteLengthButton(value); button != 0) toolbar.checkNoteLengthButton(button);
  if (mode_ == Mode::Record && value != NoteLength::Eraser) view.placeRecordCursor(-1, 0);
  return true;
}

bool AppState::setHearingLevel(int32_t value) {
  hearingLevel_ = value;
  if (hearingLevel_ < 1) hearingLevel_ = 1;
  const int32_t highest = highestHearingLevel(isKeyFifths(key_));
  if (hearingLevel_ > highest) hearingLevel_ = highest;
  return true;
}

bool AppState::setInstrument(int32_t value) {
  instrumentIndex_ = value;
  if (instrumentIndex_ >= int32_t(instrumentTable.size())) instrumentIndex_ = 0;
  if (instrumentIndex_ < 0) instrumentIndex_ = int32_t(instrumentTable.size()) - 1;
  sound.setProgram(instrumentTable[size_t(instrumentIndex_)].program);
  return true;
}

void AppState::setHighScore(int32_t value) { highScore_ = value; }

bool AppState::setPracticeSpan(const NoteSpan& span) {
  if (!span.isSet()) {
    if (span != NoteSpan{}) return false;
    practiceSpan_ = span;
    return true;
  }
  const int32_t lowest = lowestWritableIndex(clef_), highest = highestWritableIndex(clef_);
  if (span.lowest < lowest || span.highest > highest) return false;
  practiceSpan_ = span;
  return true;
}

bool AppState::setClef(int32_t value) {
  if (!isClef(value) || value == clef_ || phase_ != Phase::Ready) return false;
  clef_ = value;
  if (!setPracticeSpan(practiceSpan_)) practiceSpan_ = {};
  notes.clear();
  view.placeRecordCursor(0, 0);
  view.clefChanged();
  return true;
}

bool AppState::setKey(int32_t value) {
  if ((!isKeyFifths(value) && value != NO_KEY) || value == key_ || phase_ != Phase::Ready) return false;
  key_ = value;
  view.keyChanged();
  // The level of notes outside the key goes with the key.
  if (hearingLevel_ > highestHearingLevel(isKeyFifths(key_))) {
    setHearingLevel(hearingLevel_);
    view.drawStatusLine();
  }
  return true;
}

bool AppState::weakNotesAidMayChange() const {
  // A running game's stream, and a running set's notes, stay as they were drawn.
  return (mode_ == Mode::Game || mode_ == Mode::Hearing) && phase_ == Phase::Ready;
}

// The game and the staff wait for the right key: chosen before a game or a
// practice begins, never during one.
bool AppState::waitMayChange() const {
  return (mode_ == Mode::Game || mode_ == Mode::Keyboard) && phase_ == Phase::Ready && sound.activity() != Sequence;
}

bool AppState::toggleShowAnswer() {
  if (!toggled(hearingAidMayChange(), showAnswer_)) return false;
  // Turned off while a wrong answer's notes are shown, they go at once.
  if (!showAnswer_ && view.answerIsShown()) view.showAnswer(false);
  return true;
}

// Taken back while an answer is kept, the set still waits for Play.
bool AppState::toggleKeepAnswer() { return toggled(keepAnswerMayChange(), keepAnswer_); }

bool AppState::toggleWeakNotesAid() { return toggled(weakNotesAidMayChange(), weakNotesAid_); }

bool AppState::toggleWaitForKeys() { return toggled(waitMayChange(), waitForKeys_); }

bool AppState::toggleAnswerOnKeys() { return toggled(hearingAidMayChange(), answerOnKeys_); }

// Heard from the next question on, or the next time it is heard again.
bool AppState::toggleTonicFirst() { return toggled(hearingAidMayChange(), tonicFirst_); }
