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

  int32_t mode = Keyboard;
  int32_t phase = Ready;
  int32_t noteLength = Whole;
  int32_t hearingLevel = 0;
  int32_t instrumentIndex = 0;
  int32_t score = 0;
  int32_t highScore = 0;
  int32_t counter = 0;
  int32_t missed = 0;
  // Learning aid chosen from the menu: after a wrong hearing answer, the
  // staff shows the question's notes until the next question starts.
  bool showAnswer = false;
  // The staff the notes are read from, chosen from the menu.
  int32_t clef = TrebleClef;
  // The key signature chosen from the menu (its fifths), or NO_KEY: the
  // white keys only, as the program always was.
  int32_t key = NO_KEY;
  // The learning aid that narrows the exercises' notes; unset by default.
  NoteSpan practiceSpan;
  // A second aid beside it: once a wrong answer's jingle has ended, the set
  // waits with the learner's notes and the answer on the staff (`answerKept`),
  // both can be heard, and Play goes on to the next question.
  bool keepAnswer = false;
  bool answerKept = false;
  // The level of each question of the running set, as the roller left it
  // when the question was made.
  std::vector<int32_t> questionLevels;
  // How each note was answered in the running set or game, for the record.
  PitchTallies hearingTally{};
  PitchTallies gameTally{};
  // Learning aid of the game and the hearing sets: more of the notes the
  // record shows are due today, or that the learner gets wrong or slowly.
  bool weakNotesAid = false;
  // Aids for reading at the learner's own pace, each chosen from the menu:
  // the game and the staff wait for the right key; in the ear training keys
  // played while an answer is awaited write it; each question is preceded
  // by the key's tonic chord, so that its first note is heard against it.
  bool waitForKeys = false;
  bool answerOnKeys = false;
  bool tonicFirst = false;

  bool setMode(int32_t target);
  bool setNoteLength(int32_t value);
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

  // The mini-game's judging of one key press; the points it scored.
  int32_t applyGameJudgement(int32_t judgement);
  // A chord is one guess: a wrong key struck while a right one of the same
  // step is held takes back what the right one scored.
  void takeBackGamePoints(int32_t points);
  // The first judged press of a game step, for the notes' record: the key
  // and its judgement once chords are taken into account.
  void tallyGameAnswer(uint8_t key, int32_t judgement);

 private:
  NoteSequence& notes;
  MidiOut& sound;
  MainView& view;
  ToolbarButtons toolbar;

  // The question's list to play: with the tonic chord first when that aid is on.
  bool compileQuestion();
  void startKeepingAnswer();
  void leaveKeptAnswer();
  void finishHearingSet();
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
  int32_t answeredStep = -1;
  int64_t stepStartMs = 0;
  void tallyHearingAnswer();
  void recordGameEnd();
  // The weak-notes aid's weights for a set or game of `exercise` (a Mode)
  // in the clef, from the record; the notes as they always come without it.
  void leanOnPracticePlan(int32_t exercise);
  void recordFinishedHearingSet();
};

// Fixed figures of the flows.
constexpr int32_t QUESTIONS_PER_SET = 10;
constexpr int32_t POINTS_PER_RIGHT_ANSWER = 10;
constexpr uint32_t FIRST_GAME_INTERVAL_MS = 2000;
