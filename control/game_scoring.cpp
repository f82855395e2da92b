// The mini-game's scoring: how a judged key press, alone or in a chord,
// moves the score and the phase. The pace and the gates the score must pass
// are the game's schedule (sequence/mini_game).
#include "control/app_state.h"
#include "sequence/mini_game.h"
#include "sound/midi_out.h"

int32_t AppState::judgeGameKey(uint8_t note, int32_t judged) {
  const int32_t judgement = judgementOfChord(note, judged);
  const int32_t points = applyGameJudgement(judgement);
  if (judgement == Hit) {
    scoredKey = note;
    scoredPoints = points;
  }
  tallyGameAnswer(note, judgement);
  return judgement;
}

int32_t AppState::applyGameJudgement(int32_t judgement) {
  switch (judgement) {
    case Rest:
      phase_ = Phase::Playing;
      return 0;
    case Hit: {
      phase_ = Phase::Good;
      const int32_t points = missed_ == 1 ? POINTS_FOR_HIT_AFTER_MISS : POINTS_FOR_HIT;
      score_ += points;
      return points;
    }
    case Miss:
      missed_ = 1;
      phase_ = Phase::Bad;
      return 0;
    default:
      return 0;
  }
}

bool AppState::otherStruckKeyHeld(uint8_t note) const {
  for (size_t other = 0; other < struckThisStep.size(); ++other)
    if (other != note && struckThisStep[other] && sound.keySounds(uint8_t(other))) return true;
  return false;
}

int32_t AppState::judgementOfChord(uint8_t note, int32_t judgement) {
  if (counter_ != struckStep) {
    struckStep = counter_;
    struckThisStep.fill(false);
    scoredKey = 0;
  }
  // A key held on from an earlier step is legato, not part of this guess.
  const bool othersHeld = otherStruckKeyHeld(note);
  if (note < struckThisStep.size()) struckThisStep[note] = true;
  if (judgement == Hit && othersHeld) return Miss;
  if (judgement == Miss && scoredKey != 0 && sound.keySounds(scoredKey)) {
    score_ -= scoredPoints;
    scoredKey = 0;
  }
  return judgement;
}
