// Play, Stop, Check and the TIMER_MAIN tick, for every mode.
#include <chrono>
#include <ctime>
#include <utility>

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

// Only the difference between two readings has a meaning; the steady clock keeps it right when the
// system time is changed.
int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::vector<std::pair<SpelledNote, PitchTally>> askedNotes(const PitchTallies& tallies) {
  std::vector<std::pair<SpelledNote, PitchTally>> asked;
  for (size_t note = 0; note < tallies.size(); ++note)
    if (tallies[note].asked > 0) asked.emplace_back(SpelledNote(note), tallies[note]);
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
  switch (mode_) {
    case Mode::Keyboard:
    case Mode::Record:
      if (mode_ == Mode::Keyboard && waitForKeys_) {
        if (startWaitedStaff()) {
          showTransportStarted(toolbar);
          phase_ = Phase::Playing;
        }
        break;
      }
      if (notes.compile(User) && sound.startSequence(notes.compiledList())) {
        showTransportStarted(toolbar);
        phase_ = Phase::Playing;
      }
      break;
    case Mode::Hearing:
      if (answerKept_) {
        leaveKeptAnswer();
        return;
      }
      notes.clear();
      view.forgetAnswer();  // a new question takes the last one's answer away
      view.redrawStaff();
      if (phase_ == Phase::Ready) {
        questionLevels_.clear();
        hearingTally_ = {};
        leanOnPracticePlan(Mode::Hearing);
      }
      notes.generateQuestion(hearingLevel_, clef_, practiceSpan_, key_);
      questionLevels_.push_back(hearingLevel_);
      if (compileQuestion()) {
        sound.startSequence(notes.compiledList());
        if (phase_ == Phase::Ready) {
          counter_ = 0;
          score_ = 0;
          phase_ = Phase::Playing;
          showTransportStarted(toolbar);
        }
      }
      break;
    case Mode::Game:
      notes.clear();
      leanOnPracticePlan(Mode::Game);
      notes.generateGameStream(clef_, practiceSpan_, key_);
      view.redrawStaff();
      counter_ = 0;
      score_ = 0;
      phase_ = Phase::Playing;
      gameTally_ = {};
      answeredStep = -1;
      stepStartMs = nowMs();
      showTransportStarted(toolbar);
      // Waiting for the learner, the game has no pace.
      if (waitForKeys_) {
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

void AppState::leanOnPracticePlan(Mode exercise) {
  if (!weakNotesAid_) {
    notes.clearNoteWeights();
    return;
  }
  const NoteRecord record = readNoteRecord();
  const size_t c = size_t(clef_);
  const PracticePlan plan =
      planPractice(exercise == Mode::Game ? record.gameHistory[c] : record.hearingHistory[c], progressToday(std::time(nullptr)));
  // The game opens with the notes due today; a melody has its level's start.
  notes.setNoteWeights(practiceWeights(plan), exercise == Mode::Game ? plan.due : std::vector<uint8_t>{});
}

void AppState::stop() {
  if (waitedRun != NoWait) {
    endWaiting();
  } else if (mode_ == Mode::Game) {
    closeGame();
    runGameScoreDialog(score_, highScore_);
  } else {
    if (mode_ == Mode::Hearing && phase_ != Phase::Ready && !questionLevels_.empty()) {
      ProgressEntry entry = hearingEntry(questionLevels_, score_, counter_, true);
      entry.weakNotes = weakNotesAid_;
      entry.key = key_;
      recordEntry(entry);
    }
    const bool jinglePlaying = mode_ == Mode::Hearing && (phase_ == Phase::Good || phase_ == Phase::Bad);
    // A jingle cut short would leave its own instrument selected, and the
    // next questions must sound with the piano.
    if (sound.stop() && jinglePlaying) sound.setProgram(instrumentTable[0].program);
    notes.freeCompiled();
  }
  becomeReady();
}

void AppState::closeGame() {
  platform::disarmTimer();
  if (score_ > highScore_) highScore_ = score_;
  // The dialog takes the pointer's release, so a key still held would sound
  // on behind it until the dialog closes.
  sound.keyUp();
  recordGameEnd();
  // The dialog takes the keyboard, and its releases would never reach the keys.
  sound.releaseAllKeys();
}

void AppState::becomeReady() {
  answerKept_ = false;
  showTransportReady(toolbar);
  phase_ = Phase::Ready;
  view.drawStatusLine();
}

void AppState::showDueResult() {
  switch (std::exchange(dueResult, DueResult::None)) {
    case DueResult::None: break;
    case DueResult::HearingSet: runHearingScoreDialog(hearingLevel_, score_); break;
    case DueResult::Game:
      runGameScoreDialog(score_, highScore_);
      becomeReady();
      break;
  }
}

void AppState::recordGameEnd() {
  ProgressEntry entry = gameEntry(score_, gameStageReached(counter_, score_), clef_);
  entry.stopped = !endingGame;
  entry.weakNotes = weakNotesAid_;
  entry.key = key_;
  if (!entry.stopped) entry.pitches = askedNotes(gameTally_);
  recordEntry(entry);
}

void AppState::recordFinishedHearingSet() {
  ProgressEntry entry = hearingEntry(questionLevels_, score_, counter_, false);
  entry.weakNotes = weakNotesAid_;
  entry.clef = clef_;  // for its notes' lines: the set's line names no clef
  entry.key = key_;
  entry.pitches = askedNotes(hearingTally_);
  recordEntry(entry);
}

void AppState::tallyGameAnswer(uint8_t played, int32_t judgement) {
  // Counted by the note as written: under a key its sharp or flat is another
  // note, and Gb4 is not F#4. A wrong key is named as the key would write it.
  const NoteEvent& asked = notes.userNotes[size_t(notes.scrollPosition)];
  if (asked.pitch == 0 || answeredStep == counter_ || (judgement != Hit && judgement != Miss)) return;
  answeredStep = counter_;
  PitchTally& tally = gameTally_[spelledNoteOf(asked)];
  if (judgement == Hit) {
    ++tally.right;
    tally.rightMs += nowMs() - stepStartMs;
  } else {
    ++tally.givenInstead[playedInKey(played, key_)];
  }
}

void AppState::tallyHearingAnswer() {
  for (int32_t i = 0; i < notes.questionCount; ++i) {
    const NoteEvent& asked = notes.questionNotes[size_t(i)];
    PitchTally& tally = hearingTally_[spelledNoteOf(asked)];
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
    if (given) ++tally.givenInstead[spelledNoteOf(*given)];
  }
}

void AppState::check() {
  tallyHearingAnswer();
  if (notes.checkAnswer()) {
    score_ += POINTS_PER_RIGHT_ANSWER;
    phase_ = Phase::Good;
    sound.playGoodJingle();
  } else {
    phase_ = Phase::Bad;
    sound.playBadJingle();
    if (showAnswer_) view.showAnswer(true);
  }
  ++counter_;
  toolbar.enableButton(CMD_CHECK, 0);
  view.drawStatusLine();
}

void AppState::onTimer() {
  // A practice that waits has no pace: its one timer lights the hint.
  if (waitedRun != NoWait) {
    showWaitHint();
    return;
  }
  if (mode_ == Mode::Game) {
    ++counter_;
    // The note leaving the judge column was asked, answered or not.
    if (const NoteEvent& note = notes.userNotes[size_t(notes.scrollPosition)]; note.pitch != 0)
      ++gameTally_[spelledNoteOf(note)].asked;
    const PaceAction action = gamePaceStep(counter_, score_);
    if (action.endGame) {
      // The result is shown once the tick is over, and the game then ends
      // as a Stop ends it.
      endingGame = true;
      closeGame();
      endingGame = false;
      dueResult = DueResult::Game;
      return;
    }
    if (action.newIntervalMs != 0) platform::armTimer(action.newIntervalMs);
    if (action.newStream) notes.generateGameStream(clef_, practiceSpan_, key_);
    notes.advanceScroll();
    stepStartMs = nowMs();
    view.redrawStaff();
    missed_ = 0;
    return;
  }

  if (sound.tick() != 0) return;
  if (mode_ == Mode::Keyboard || mode_ == Mode::Record) {
    toolbar.enableButton(CMD_PLAY, 1);
    toolbar.enableButton(CMD_STOP, 0);
    phase_ = Phase::Ready;
    view.drawStatusLine();
    notes.freeCompiled();
    return;
  }
  if (mode_ != Mode::Hearing) return;
  switch (phase_) {
    case Phase::Playing:
      toolbar.enableButton(CMD_CHECK, 1);
      phase_ = Phase::Input;
      view.drawStatusLine();
      notes.freeCompiled();
      break;
    case Phase::Bad:
      if (answerKept_) {
        notes.freeCompiled();  // the answer or the learner's notes were heard again
        break;
      }
      if (showAnswer_ && keepAnswer_) {
        startKeepingAnswer();
        break;
      }
      [[fallthrough]];
    case Phase::Good:
      if (counter_ < QUESTIONS_PER_SET) {
        phase_ = Phase::Playing;
        play();
      } else {
        closeHearingSet();
        dueResult = DueResult::HearingSet;  // shown once the tick is over
      }
      break;
    default:
      break;
  }
}

void AppState::finishHearingSet() {
  closeHearingSet();
  runHearingScoreDialog(hearingLevel_, score_);
}

void AppState::closeHearingSet() {
  showTransportReady(toolbar);
  phase_ = Phase::Ready;
  view.drawStatusLine();
  recordFinishedHearingSet();
  sound.releaseAllKeys();  // the dialog takes the keyboard, as the game's does
}

void AppState::startKeepingAnswer() {
  answerKept_ = true;
  view.markWrongNotes();
  view.showAnswer(true);
  toolbar.enableButton(CMD_PLAY, 1);
  view.drawStatusLine();
}

void AppState::leaveKeptAnswer() {
  answerKept_ = false;
  toolbar.enableButton(CMD_PLAY, 0);
  if (counter_ < QUESTIONS_PER_SET) {
    phase_ = Phase::Playing;
    play();
  } else {
    finishHearingSet();
  }
}

// Under a key the chord heard first is the key's own tonic chord.
bool AppState::compileQuestion() {
  return tonicFirst_ ? notes.compileQuestionWithTonic(tonicAtOrAbove(0, fifthsOf(key_))) : notes.compile(Question);
}

bool AppState::hearKeptAnswer(int32_t area) {
  if (!answerKept_ || sound.activity() != Idle) return false;
  const bool compiled = area == Question ? compileQuestion() : notes.compile(area);
  if (!compiled || !sound.startSequence(notes.compiledList())) {
    notes.freeCompiled();
    return false;
  }
  return true;
}

bool AppState::replayQuestion() {
  if (answerKept_) return hearKeptAnswer(Question);
  if (mode_ != Mode::Hearing || phase_ != Phase::Input || sound.activity() != Idle) return false;
  if (!compileQuestion() || !sound.startSequence(notes.compiledList())) {
    notes.freeCompiled();
    return false;
  }
  // The question plays as it did the first time: in Playing, with Check
  // waiting and the mode buttons deaf, so that the end of the melody brings
  // back Input and Stop ends the set as it would during a question.
  phase_ = Phase::Playing;
  toolbar.enableButton(CMD_CHECK, 0);
  view.drawStatusLine();
  return true;
}
