// Play, Stop, Check and the TIMER_MAIN tick, for every mode.
#include <chrono>
#include <ctime>

#include "base/window_events.h"
#include "control/app_state.h"
#include "platform/platform.h"
#include "sequence/hearing_exercise.h"
#include "sequence/mini_game.h"
#include "sequence/note_sequence.h"
#include "sequence/practice_schedule.h"
#include "settings/progress_history.h"
#include "sound/midi_out.h"
#include "view/main_view.h"

namespace {

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::vector<std::pair<uint8_t, PitchTally>> askedNotes(const PitchTallies& tallies) {
  std::vector<std::pair<uint8_t, PitchTally>> asked;
  for (size_t pitch = 0; pitch < tallies.size(); ++pitch)
    if (tallies[pitch].asked > 0) asked.emplace_back(uint8_t(pitch), tallies[pitch]);
  return asked;
}

void showTransportStarted(const ToolbarButtons& toolbar) {
  toolbar.enableButton(CMD_PLAY, 0);
  toolbar.enableButton(CMD_STOP, 1);
}

void showTransportReady(const ToolbarButtons& toolbar) {
  toolbar.enableButton(CMD_PLAY, 1);
  toolbar.enableButton(CMD_STOP, 0);
  toolbar.enableButton(CMD_CHECK, 0);
}

}  // namespace

void AppState::play() {
  if (sound.activity() != Idle) return;
  switch (mode) {
    case Keyboard:
    case Record:
      if (mode == Keyboard && waitForKeys) {
        if (startWaitedStaff()) {
          showTransportStarted(toolbar);
          phase = Playing;
        }
        break;
      }
      if (notes.compile(User) && sound.startSequence(notes.compiledList())) {
        showTransportStarted(toolbar);
        phase = Playing;
      }
      break;
    case Hearing:
      if (answerKept) {
        leaveKeptAnswer();
        return;
      }
      notes.clear();
      view.forgetAnswer();  // a new question takes the last one's answer away
      view.redrawStaff();
      if (phase == Ready) {
        questionLevels.clear();
        hearingTally = {};
        leanOnPracticePlan(Hearing);
      }
      notes.generateQuestion(hearingLevel, clef, practiceSpan, key);
      questionLevels.push_back(hearingLevel);
      if (compileQuestion()) {
        sound.startSequence(notes.compiledList());
        if (phase == Ready) {
          counter = 0;
          score = 0;
          phase = Playing;
          showTransportStarted(toolbar);
        }
      }
      break;
    case Game:
      notes.clear();
      leanOnPracticePlan(Game);
      notes.generateGameStream(clef, practiceSpan, key);
      view.redrawStaff();
      counter = 0;
      score = 0;
      phase = Playing;
      gameTally = {};
      answeredStep = -1;
      stepStartMs = nowMs();
      showTransportStarted(toolbar);
      // Waiting for the learner, the game has no pace.
      if (waitForKeys) {
        startWaitedGame();
        view.redrawStaff();
      } else {
        platform::armTimer(FIRST_GAME_INTERVAL_MS);
      }
      break;
    default:
      break;
  }
  view.drawStatusLine();
}

void AppState::leanOnPracticePlan(int32_t exercise) {
  if (!weakNotesAid) {
    notes.clearNoteWeights();
    return;
  }
  const NoteRecord record = readNoteRecord();
  const size_t c = size_t(clef);
  const PracticePlan plan =
      planPractice(exercise == Game ? record.gameHistory[c] : record.hearingHistory[c], progressToday(std::time(nullptr)));
  // The game opens with the notes due today; a melody has its level's start.
  notes.setNoteWeights(practiceWeights(plan), exercise == Game ? plan.due : std::vector<uint8_t>{});
}

void AppState::stop() {
  if (waitedRun != NoWait) {
    endWaiting();
  } else if (mode == Game) {
    platform::disarmTimer();
    if (score > highScore) highScore = score;
    // The dialog takes the pointer's release, so a key still held would sound
    // on behind it until the dialog closes.
    sound.keyUp();
    recordGameEnd();
    // The dialog takes the keyboard, and its releases would never reach the keys.
    sound.releaseAllKeys();
    runGameScoreDialog(score, highScore);
  } else {
    if (mode == Hearing && phase != Ready && !questionLevels.empty()) {
      ProgressEntry entry = hearingEntry(questionLevels, score, counter, true);
      entry.weakNotes = weakNotesAid;
      entry.key = key;
      recordEntry(entry);
    }
    const bool jinglePlaying = mode == Hearing && (phase == Good || phase == Bad);
    // A jingle cut short would leave its own instrument selected, and the
    // next questions must sound with the piano.
    if (sound.stop() && jinglePlaying) sound.setProgram(instrumentTable[0].program);
    notes.freeCompiled();
  }
  answerKept = false;
  showTransportReady(toolbar);
  phase = Ready;
  view.drawStatusLine();
}

void AppState::recordGameEnd() {
  ProgressEntry entry = gameEntry(score, gameStageReached(counter, score), clef);
  entry.stopped = !endingGame;
  entry.weakNotes = weakNotesAid;
  entry.key = key;
  if (!entry.stopped) entry.pitches = askedNotes(gameTally);
  recordEntry(entry);
}

void AppState::recordFinishedHearingSet() {
  ProgressEntry entry = hearingEntry(questionLevels, score, counter, false);
  entry.weakNotes = weakNotesAid;
  entry.clef = clef;  // for its notes' lines: the set's line names no clef
  entry.key = key;
  entry.pitches = askedNotes(hearingTally);
  recordEntry(entry);
}

void AppState::tallyGameAnswer(uint8_t key, int32_t judgement) {
  // Counted by the note's sound: under a key its sharp or flat is another note.
  const NoteEvent& asked = notes.userNotes[size_t(notes.scrollPosition)];
  const uint8_t pitch = asked.pitch == 0 ? 0 : soundingPitch(asked);
  if (pitch == 0 || answeredStep == counter || (judgement != Hit && judgement != Miss)) return;
  answeredStep = counter;
  PitchTally& tally = gameTally[pitch];
  if (judgement == Hit) {
    ++tally.right;
    tally.rightMs += nowMs() - stepStartMs;
  } else {
    ++tally.givenInstead[key];
  }
}

void AppState::tallyHearingAnswer() {
  for (int32_t i = 0; i < notes.questionCount; ++i) {
    const NoteEvent& asked = notes.questionNotes[size_t(i)];
    PitchTally& tally = hearingTally[soundingPitch(asked)];
    ++tally.asked;
    const NoteEvent* given = nullptr;
    for (int32_t j = 0; j < notes.userCount(); ++j) {
      const NoteEvent& written = notes.userNotes[size_t(j)];
      if (written.time != asked.time) continue;
      if (written.pitch == asked.pitch && written.accidentals == asked.accidentals) {
        given = nullptr;
        ++tally.right;
        break;
      }
      if (!given) given = &written;
    }
    if (given) ++tally.givenInstead[soundingPitch(*given)];
  }
}

void AppState::check() {
  tallyHearingAnswer();
  if (notes.checkAnswer()) {
    score += POINTS_PER_RIGHT_ANSWER;
    phase = Good;
    sound.playGoodJingle();
  } else {
    phase = Bad;
    sound.playBadJingle();
    if (showAnswer) view.showAnswer(true);
  }
  ++counter;
  toolbar.enableButton(CMD_CHECK, 0);
  view.drawStatusLine();
}

void AppState::onTimer() {
  // A practice that waits has no pace: its one timer lights the hint.
  if (waitedRun != NoWait) {
    showWaitHint();
    return;
  }
  if (mode == Game) {
    ++counter;
    // The note leaving the judge column was asked, answered or not.
    if (const uint8_t pitch = notes.userNotes[size_t(notes.scrollPosition)].pitch; pitch != 0) ++gameTally[pitch].asked;
    const PaceAction action = gamePaceStep(counter, score);
    if (action.endGame) {
      endingGame = true;
      stop();
      endingGame = false;
      return;
    }
    if (action.newIntervalMs != 0) platform::armTimer(action.newIntervalMs);
    if (action.newStream) notes.generateGameStream(clef, practiceSpan, key);
    notes.advanceScroll();
    stepStartMs = nowMs();
    view.redrawStaff();
    missed = 0;
    return;
  }

  if (sound.tick() != 0) return;
  if (mode == Keyboard || mode == Record) {
    toolbar.enableButton(CMD_PLAY, 1);
    toolbar.enableButton(CMD_STOP, 0);
    phase = Ready;
    view.drawStatusLine();
    notes.freeCompiled();
    return;
  }
  if (mode != Hearing) return;
  switch (phase) {
    case Playing:
      toolbar.enableButton(CMD_CHECK, 1);
      phase = Input;
      view.drawStatusLine();
      notes.freeCompiled();
      break;
    case Bad:
      if (answerKept) {
        notes.freeCompiled();  // the answer or the learner's notes were heard again
        break;
      }
      if (showAnswer && keepAnswer) {
        startKeepingAnswer();
        break;
      }
      [[fallthrough]];
    case Good:
      if (counter < QUESTIONS_PER_SET) {
        phase = Playing;
        play();
      } else {
        finishHearingSet();
      }
      break;
    default:
      break;
  }
}

void AppState::finishHearingSet() {
  showTransportReady(toolbar);
  phase = Ready;
  view.drawStatusLine();
  recordFinishedHearingSet();
  sound.releaseAllKeys();  // the dialog takes the keyboard, as the game's does
  runHearingScoreDialog(hearingLevel, score);
}

void AppState::startKeepingAnswer() {
  answerKept = true;
  view.markWrongNotes();
  view.showAnswer(true);
  toolbar.enableButton(CMD_PLAY, 1);
  view.drawStatusLine();
}

void AppState::leaveKeptAnswer() {
  answerKept = false;
  toolbar.enableButton(CMD_PLAY, 0);
  if (counter < QUESTIONS_PER_SET) {
    phase = Playing;
    play();
  } else {
    finishHearingSet();
  }
}

// Under a key the chord heard first is the key's own tonic chord.
bool AppState::compileQuestion() {
  return tonicFirst ? notes.compileQuestionWithTonic(tonicAtOrAbove(0, fifthsOf(key))) : notes.compile(Question);
}

bool AppState::hearKeptAnswer(int32_t area) {
  if (!answerKept || sound.activity() != Idle) return false;
  const bool compiled = area == Question ? compileQuestion() : notes.compile(area);
  if (!compiled || !sound.startSequence(notes.compiledList())) {
    notes.freeCompiled();
    return false;
  }
  return true;
}

bool AppState::replayQuestion() {
  if (answerKept) return hearKeptAnswer(Question);
  if (mode != Hearing || phase != Input || sound.activity() != Idle) return false;
  if (!compileQuestion() || !sound.startSequence(notes.compiledList())) {
    notes.freeCompiled();
    return false;
  }
  // The question plays as it did the first time: in Playing, with Check
  // waiting and the mode buttons deaf, so that the end of the melody brings
  // back Input and Stop ends the set as it would during a question.
  phase = Playing;
  toolbar.enableButton(CMD_CHECK, 0);
  view.drawStatusLine();
  return true;
}
