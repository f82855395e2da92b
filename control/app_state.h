// What the program is doing: mode, phase, note length, hearing level,
// instrument and the score figures of the exercises.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/clef.h"
#include "base/key_signature.h"
#include "base/modes.h"
#include "base/pitch_tally.h"
#include "base/waited_notes.h"

class MainView;
class MidiOut;
class NoteSequence;

// The toolbar's buttons as the mode switch and the transport set them: the
// shell's Toolbar does the work.
struct ToolbarButtons {
  std::function<bool(int32_t commandId, int32_t flag)> enableButton;
  std::function<bool(int32_t commandId)> checkModeButton;
  std::function<bool(int32_t commandId)> checkNoteLengthButton;
};

class AppState {
 public:
  // The objects it directs; the view may still be in the making, and is
  // not used before the window's first event.
  AppState(NoteSequence& notes, MidiOut& sound, MainView& view, ToolbarButtons toolbar)
      : notes(notes), sound(sound), view(view), toolbar(toolbar) {}

  Mode mode() const { return mode_; }
  Phase phase() const { return phase_; }
  NoteLength noteLength() const { return noteLength_; }
  int32_t hearingLevel() const { return hearingLevel_; }
  int32_t instrumentIndex() const { return instrumentIndex_; }
  int32_t score() const { return score_; }
  int32_t highScore() const { return highScore_; }
  int32_t counter() const { return counter_; }
  int32_t missed() const { return missed_; }
  int32_t clef() const { return clef_; }
  int32_t key() const { return key_; }
  const NoteSpan& practiceSpan() const { return practiceSpan_; }
  bool answerKept() const { return answerKept_; }
  const std::vector<int32_t>& questionLevels() const { return questionLevels_; }
  const PitchTallies& hearingTally() const { return hearingTally_; }
  const PitchTallies& gameTally() const { return gameTally_; }

  // The learning aids chosen from the menu (each described at its field).
  // `...MayChange` is the rule the menu's item follows; `toggle...` applies
  // it and is false when refused; `set...` restores the last session's choice.
  bool showAnswer() const { return showAnswer_; }
  bool keepAnswer() const { return keepAnswer_; }
  bool weakNotesAid() const { return weakNotesAid_; }
  bool waitForKeys() const { return waitForKeys_; }
  bool answerOnKeys() const { return answerOnKeys_; }
  bool tonicFirst() const { return tonicFirst_; }
  void setShowAnswer(bool on) { showAnswer_ = on; }
  void setKeepAnswer(bool on) { keepAnswer_ = on; }
  void setWeakNotesAid(bool on) { weakNotesAid_ = on; }
  void setWaitForKeys(bool on) { waitForKeys_ = on; }
  void setAnswerOnKeys(bool on) { answerOnKeys_ = on; }
  void setTonicFirst(bool on) { tonicFirst_ = on; }
  bool hearingAidMayChange() const { return mode_ == Mode::Hearing; }
  bool keepAnswerMayChange() const { return mode_ == Mode::Hearing && showAnswer_; }
  bool weakNotesAidMayChange() const;
  bool waitMayChange() const;
  bool toggleShowAnswer();
  bool toggleKeepAnswer();
  bool toggleWeakNotesAid();
  bool toggleWaitForKeys();
  bool toggleAnswerOnKeys();
  bool toggleTonicFirst();

  bool setMode(Mode target);
  bool setNoteLength(NoteLength value);
  bool setHearingLevel(int32_t value);
  bool setInstrument(int32_t value);
  void setHighScore(int32_t value);
  // A Clef; refused while something plays or a set or game runs, and for
  // anything that is not a clef. The staff starts empty in the new clef:
  // the rows that meant one pitch mean another there.
  bool setClef(int32_t value);
  // A key's fifths (-7..7) or NO_KEY; refused like the clef. The notes keep
  // their pitches and spellings; the staff shows them under the new key.
  bool setKey(int32_t value);
  // A span of at least two white keys within the clef's staves, or an unset
  // span; anything else is refused. A clef whose staves cannot write the span
  // takes it away.
  bool setPracticeSpan(const NoteSpan& span);

  // Transport: Play, Stop, Check and the TIMER_MAIN tick.
  void play();
  void stop();
  void check();
  void onTimer();
  // A tick that ends a hearing set or a game leaves its result due, so that
  // no dialog runs inside the tick: called once the tick has returned, this
  // opens the result's dialog and then ends the game as a Stop ends it.
  void showDueResult();
  // Plays the hearing question again while it waits for its answer; the
  // set's figures and the staff stay as they are. False when refused.
  bool replayQuestion();
  // While a wrong answer is kept: the question (the answer) or the
  // learner's own notes sound, and nothing else changes. False when refused.
  bool hearKeptAnswer(int32_t area);

  // With the wait aid, Play in the game or on the staff of the normal mode
  // follows the learner: a note (or chord) stands until it is played.
  bool waiting() const { return waitedRun != NoWait; }
  // A key struck while waiting: the right one moves on at once, a wrong one
  // is marked and counted and the note waits on. Of a chord, each note
  // counts while it is held, or once struck with the mouse, which holds one
  // key at a time.
  void judgeWaitedKey(uint8_t note, bool struckWithMouse);

  // A key struck in the running game, judged against the stream's note
  // (`judgement`): the chord rule, the points, the phase and the notes'
  // record follow from it. The judgement the press counts as.
  int32_t judgeGameKey(uint8_t note, int32_t judgement);
  // The mini-game's judging of one key press; the points it scored: a hit
  // scores POINTS_FOR_HIT, or POINTS_FOR_HIT_AFTER_MISS once the step has
  // seen a miss; a miss makes the step's hits count less; a rest (no note at
  // the judge column) only brings the phase back to Playing.
  int32_t applyGameJudgement(int32_t judgement);

 private:
  // Tests place a case's starting state directly, past the setters' rules.
  friend class ForcedState;

  Mode mode_ = Mode::Keyboard;
  Phase phase_ = Phase::Ready;
  NoteLength noteLength_ = NoteLength::Whole;
  int32_t hearingLevel_ = 0;
  int32_t instrumentIndex_ = 0;
  int32_t score_ = 0;
  int32_t highScore_ = 0;
  int32_t counter_ = 0;
  int32_t missed_ = 0;
  // Learning aid chosen from the menu: after a wrong hearing answer, the
  // staff shows the question's notes until the next question starts.
  bool showAnswer_ = false;
  // The staff the notes are read from, chosen from the menu.
  int32_t clef_ = TrebleClef;
  // The key signature chosen from the menu (its fifths), or NO_KEY: the
  // white keys only, as the program always was.
  int32_t key_ = NO_KEY;
  // The learning aid that narrows the exercises' notes; unset by default.
  NoteSpan practiceSpan_;
  // A second aid beside it: once a wrong answer's jingle has ended, the set
  // waits with the learner's notes and the answer on the staff (`answerKept`),
  // both can be heard, and Play goes on to the next question.
  bool keepAnswer_ = false;
  bool answerKept_ = false;
  // The level of each question of the running set, as the roller left it
  // when the question was made.
  std::vector<int32_t> questionLevels_;
  // How each note was answered in the running set or game, for the record.
  PitchTallies hearingTally_{};
  PitchTallies gameTally_{};
  // Learning aid of the game and the hearing sets: more of the notes the
  // record shows are due today, or that the learner gets wrong or slowly.
  bool weakNotesAid_ = false;
  // Aids for reading at the learner's own pace, each chosen from the menu:
  // the game and the staff wait for the right key; in the ear training keys
  // played while an answer is awaited write it; each question is preceded
  // by the key's tonic chord, so that its first note is heard against it.
  bool waitForKeys_ = false;
  bool answerOnKeys_ = false;
  bool tonicFirst_ = false;

  NoteSequence& notes;
  MidiOut& sound;
  MainView& view;
  ToolbarButtons toolbar;

  // The question's list to play: with the tonic chord first when that aid is on.
  bool compileQuestion();
  void startKeepingAnswer();
  void leaveKeptAnswer();
  void finishHearingSet();
  // The set's or the game's end up to its result's dialog; after the dialog
  // the transport is ready again.
  void closeHearingSet();
  void closeGame();
  void becomeReady();
  enum class DueResult { None, HearingSet, Game };
  DueResult dueResult = DueResult::None;
  bool endingGame = false;  // the pace schedule, not the learner, ends the game
  enum WaitedRun : int32_t { NoWait, WaitedGame, WaitedStaff };
  int32_t waitedRun = NoWait;
  std::vector<WaitedNote> waitedNotes;  // the notes played so far, in order
  int32_t wrongKeysHere = 0;            // at the note waited for now
  int64_t reachedMs = 0;                // when it began to wait
  // The staff's notes as the practice waits for them: each time at which a
  // note or chord begins, with the keys it asks for.
  struct WaitedChord {
    int32_t time = 0;
    std::vector<uint8_t> keys;
  };
  std::vector<WaitedChord> waitedChords;
  size_t chordAt = 0;
  std::array<bool, 128> struckByMouse{};
  void startWaitedGame();
  bool startWaitedStaff();
  void judgeWaitedGameKey(uint8_t note);
  void judgeWaitedStaffKey(uint8_t note, bool struckWithMouse);
  void noteWaitedPlayed();
  void waitAtChord();
  void endWaiting();
  void showWaitHint();
  // A chord or a cluster is one guess: another key struck in this step and
  // still held makes the right key's press a miss, and a wrong key struck
  // while the right one is held takes back what that key scored.
  int32_t judgementOfChord(uint8_t note, int32_t judgement);
  bool otherStruckKeyHeld(uint8_t note) const;
  // The game's current step as the judging saw it: the keys struck in it and
  // the one that scored, with its points.
  int32_t struckStep = -1;
  std::array<bool, 128> struckThisStep{};
  uint8_t scoredKey = 0;
  int32_t scoredPoints = 0;
  // The first judged press of a game step, for the notes' record: the key
  // and its judgement once chords are taken into account.
  void tallyGameAnswer(uint8_t key, int32_t judgement);
  int32_t answeredStep = -1;
  int64_t stepStartMs = 0;
  void tallyHearingAnswer();
  void recordGameEnd();
  // The weak-notes aid's weights for a set or game of `exercise` (a Mode)
  // in the clef, from the record; the notes as they always come without it.
  void leanOnPracticePlan(Mode exercise);
  void recordFinishedHearingSet();
};

// Fixed figures of the flows.
constexpr int32_t QUESTIONS_PER_SET = 10;
constexpr int32_t POINTS_PER_RIGHT_ANSWER = 10;
