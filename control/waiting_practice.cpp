// The aid that waits for the right key: the game's notes stand still until
// the one at the judge line is played, and Play on the staff of the normal
// mode follows the learner note by note (or chord by chord), lighting the
// keys as a hint when the learner takes long. Both end in the same result.
#include <algorithm>
#include <chrono>

#include "base/window_events.h"
#include "control/app_state.h"
#include "platform/platform.h"
#include "sequence/mini_game.h"
#include "sequence/note_sequence.h"
#include "sequence/wait_result.h"
#include "sequence/weak_notes.h"
#include "settings/progress_history.h"
#include "sound/midi_out.h"
#include "view/main_view.h"

namespace {

// How long a note of the staff waits before its keys are lit as a hint.
constexpr uint32_t HINT_DELAY_MS = 4000;

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void AppState::startWaitedGame() {
  // The first note stands at the judge line at once: no rests to wait through.
  for (int slot = 0; slot < NOTE_CAPACITY && notes.userNotes[size_t(notes.scrollPosition)].pitch == 0; ++slot)
    notes.advanceScroll();
  waitedRun = WaitedGame;
  waitedNotes.clear();
  wrongKeysHere = 0;
  reachedMs = nowMs();
}

bool AppState::startWaitedStaff() {
  waitedChords.clear();
  for (int i = 0; i < notes.userCount(); ++i) {
    const NoteEvent& note = notes.userNotes[size_t(i)];
    if (note.pitch == 0) continue;
    if (waitedChords.empty() || waitedChords.back().time != note.time) waitedChords.push_back({note.time, {}});
    std::vector<uint8_t>& keys = waitedChords.back().keys;
    const uint8_t key = soundingPitch(note);
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  if (waitedChords.empty()) return false;
  waitedRun = WaitedStaff;
  waitedNotes.clear();
  chordAt = 0;
  waitAtChord();
  return true;
}

void AppState::waitAtChord() {
  wrongKeysHere = 0;
  struckByMouse.fill(false);
  reachedMs = nowMs();
  view.showHintKeys({});
  view.markWrongKey(0);
  view.placeWaitCursor(waitedChords[chordAt].time);
  platform::armTimer(HINT_DELAY_MS);
}

void AppState::showWaitHint() {
  platform::disarmTimer();
  if (waitedRun == WaitedStaff) view.showHintKeys(waitedChords[chordAt].keys);
}

void AppState::judgeWaitedKey(uint8_t note, bool struckWithMouse) {
  if (waitedRun == WaitedGame) judgeWaitedGameKey(note);
  else if (waitedRun == WaitedStaff) judgeWaitedStaffKey(note, struckWithMouse);
}

void AppState::noteWaitedPlayed() {
  waitedNotes.push_back({int32_t(std::min<int64_t>(nowMs() - reachedMs, INT32_MAX)), wrongKeysHere});
}

void AppState::judgeWaitedGameKey(uint8_t note) {
  const NoteEvent& askedNote = notes.userNotes[size_t(notes.scrollPosition)];
  if (askedNote.pitch == 0) return;
  // Played by its sound, counted as written: F#4 and Gb4 apart.
  const SpelledNote asked = spelledNoteOf(askedNote);
  if (note != soundingPitch(askedNote)) {
    ++wrongKeysHere;
    ++gameTally_[asked].givenInstead[playedInKey(note, key_)];
    applyGameJudgement(Miss);
    view.markWrongKey(note);
    view.drawStatusLine();
    return;
  }
  noteWaitedPlayed();
  // The note's record: asked once, right when no wrong key came first, and
  // its time among the right answers' as the timed game keeps it.
  PitchTally& tally = gameTally_[asked];
  ++tally.asked;
  if (wrongKeysHere == 0) {
    ++tally.right;
    tally.rightMs += waitedNotes.back().ms;
  }
  applyGameJudgement(Hit);
  missed_ = 0;
  ++counter_;
  wrongKeysHere = 0;
  reachedMs = nowMs();
  notes.advanceScroll();
  view.markWrongKey(0);
  if (notes.userNotes[size_t(notes.scrollPosition)].pitch == 0) {
    endingGame = true;  // the stream's last note was played
    stop();
    endingGame = false;
    return;
  }
  view.redrawStaff();
  view.drawStatusLine();
}

void AppState::judgeWaitedStaffKey(uint8_t note, bool struckWithMouse) {
  const std::vector<uint8_t>& keys = waitedChords[chordAt].keys;
  if (std::find(keys.begin(), keys.end(), note) == keys.end()) {
    ++wrongKeysHere;
    view.markWrongKey(note);
    return;
  }
  if (struckWithMouse) struckByMouse[note] = true;
  // A chord is played once all its notes are held together.
  for (uint8_t key : keys)
    if (key != note && !sound.keySounds(key) && !struckByMouse[key]) return;
  noteWaitedPlayed();
  if (++chordAt >= waitedChords.size()) {
    endingGame = true;
    stop();
    endingGame = false;
    return;
  }
  waitAtChord();
}

void AppState::endWaiting() {
  platform::disarmTimer();
  const bool completed = endingGame;
  if (!waitedNotes.empty()) {
    ProgressEntry entry;
    entry.kind = ProgressKind::Game;
    entry.score = score_;
    entry.stage = 1;
    entry.clef = clef_;
    entry.key = key_;
    entry.waitedAid = true;
    entry.staffPractice = waitedRun == WaitedStaff;
    entry.stopped = !completed;
    entry.waited = waitedNotes;
    for (size_t asked = 0; asked < gameTally_.size(); ++asked)
      if (waitedRun == WaitedGame && gameTally_[asked].asked > 0) entry.pitches.emplace_back(SpelledNote(asked), gameTally_[asked]);
    recordEntry(entry);
  }
  waitedRun = NoWait;
  view.clearWaitMarks();
  // The dialog takes the pointer and the keyboard: nothing may sound on behind it.
  sound.keyUp();
  sound.releaseAllKeys();
  runWaitResultDialog(summarizeWaits(waitedNotes));
}
