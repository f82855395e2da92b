// Play, Stop, Check and the TIMER_MAIN tick, for every mode.
#include "control/app_state.h"
#include "platform/platform.h"
#include "sequence/hearing_exercise.h"
#include "sequence/mini_game.h"
#include "settings/progress_history.h"
#include "shell/program_objects.h"
#include "shell/window_events.h"

namespace {

void showTransportStarted() {
  toolbar.enableButton(CMD_PLAY, 0);
  toolbar.enableButton(CMD_STOP, 1);
}

void showTransportReady() {
  toolbar.enableButton(CMD_PLAY, 1);
  toolbar.enableButton(CMD_STOP, 0);
  toolbar.enableButton(CMD_CHECK, 0);
}

}  // namespace

void AppState::play() {
  if (midiOut.activity() != Idle) return;
  switch (mode) {
    case Keyboard:
    case Record:
      if (noteSequence.compile(User) && midiOut.startSequence(noteSequence.compiledList())) {
        showTransportStarted();
        phase = Playing;
      }
      break;
    case Hearing:
      noteSequence.clear();
      mainView.answerShown = false;  // a new question takes the last one's answer away
      mainView.redrawStaff();
      noteSequence.generateQuestion(hearingLevel);
      if (noteSequence.compile(Question)) {
        midiOut.startSequence(noteSequence.compiledList());
        if (phase == Ready) {
          counter = 0;
          score = 0;
          phase = Playing;
          showTransportStarted();
        }
      }
      break;
    case Game:
      noteSequence.clear();
      noteSequence.generateGameStream();
      mainView.redrawStaff();
      counter = 0;
      score = 0;
      phase = Playing;
      showTransportStarted();
      platform::armTimer(FIRST_GAME_INTERVAL_MS);
      break;
    default:
      break;
  }
  mainView.drawStatusLine();
}

void AppState::stop() {
  if (mode == Game) {
    platform::disarmTimer();
    if (score > highScore) highScore = score;
    // The dialog takes the pointer's release, so a key still held would sound
    // on behind it until the dialog closes.
    midiOut.keyUp();
    recordGame(score, gameStageReached(counter, score));
    runGameScoreDialog();
  } else {
    const bool jinglePlaying = mode == Hearing && (phase == Good || phase == Bad);
    // A jingle cut short would leave its own instrument selected, and the
    // next questions must sound with the piano.
    if (midiOut.stop() && jinglePlaying) midiOut.setProgram(instrumentTable[0].program);
    noteSequence.freeCompiled();
  }
  showTransportReady();
  phase = Ready;
  mainView.drawStatusLine();
}

void AppState::check() {
  if (noteSequence.checkAnswer()) {
    score += POINTS_PER_RIGHT_ANSWER;
    phase = Good;
    midiOut.playGoodJingle();
  } else {
    phase = Bad;
    midiOut.playBadJingle();
    if (showAnswer) mainView.showAnswer(true);
  }
  ++counter;
  toolbar.enableButton(CMD_CHECK, 0);
  mainView.drawStatusLine();
}

void AppState::onTimer() {
  if (mode == Game) {
    ++counter;
    const PaceAction action = gamePaceStep(counter, score);
    if (action.endGame) {
      stop();
      return;
    }
    if (action.newIntervalMs != 0) platform::armTimer(action.newIntervalMs);
    if (action.newStream) noteSequence.generateGameStream();
    noteSequence.advanceScroll();
    mainView.redrawStaff();
    missed = 0;
    return;
  }

  if (midiOut.tick() != 0) return;
  if (mode == Keyboard || mode == Record) {
    toolbar.enableButton(CMD_PLAY, 1);
    toolbar.enableButton(CMD_STOP, 0);
    phase = Ready;
    mainView.drawStatusLine();
    noteSequence.freeCompiled();
    return;
  }
  if (mode != Hearing) return;
  switch (phase) {
    case Playing:
      toolbar.enableButton(CMD_CHECK, 1);
      phase = Input;
      mainView.drawStatusLine();
      noteSequence.freeCompiled();
      break;
    case Good:
    case Bad:
      if (counter < QUESTIONS_PER_SET) {
        phase = Playing;
        play();
      } else {
        showTransportReady();
        phase = Ready;
        mainView.drawStatusLine();
        recordHearingSet(hearingLevel, score);
        runHearingScoreDialog(hearingLevel, score);
      }
      break;
    default:
      break;
  }
}

bool AppState::replayQuestion() {
  if (mode != Hearing || phase != Input || midiOut.activity() != Idle) return false;
  if (!noteSequence.compile(Question) || !midiOut.startSequence(noteSequence.compiledList())) {
    noteSequence.freeCompiled();
    return false;
  }
  // The question plays as it did the first time: in Playing, with Check
  // waiting and the mode buttons deaf, so that the end of the melody brings
  // back Input and Stop ends the set as it would during a question.
  phase = Playing;
  toolbar.enableButton(CMD_CHECK, 0);
  mainView.drawStatusLine();
  return true;
}
