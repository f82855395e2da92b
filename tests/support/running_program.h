// The program a test runs, made and ended by the test as a run of the
// program makes and ends it.
#pragma once

#include <cstdlib>
#include <optional>
#include <ostream>

#include "shell/program.h"

namespace test_support {

inline std::optional<Program>& runningSlot() {
  static std::optional<Program> slot;
  return slot;
}

// The program ends at the test's exit before what it made lives on in the
// platform (the sound port, made with the first program), which it closes.
inline void endAtExit() {
  static const bool registered = std::atexit([] { runningSlot().reset(); }) == 0;
  (void)registered;
}

}  // namespace test_support

// The program made last; one is made as a run makes it if none was.
inline Program& running() {
  std::optional<Program>& slot = test_support::runningSlot();
  if (!slot) slot.emplace();
  test_support::endAtExit();
  return *slot;
}

// Ends the program running, if any, and makes a new one.
inline Program& makeProgram() {
  test_support::runningSlot().reset();
  Program& made = test_support::runningSlot().emplace();
  test_support::endAtExit();
  return made;
}

inline void endProgram() { test_support::runningSlot().reset(); }

// The state a case starts from, set directly: a phase, mode or figure that no
// single action of the user reaches, without the setters' rules and effects.
class ForcedState {
 public:
  explicit ForcedState(AppState& state) : state(state) {}
  Mode& mode() { return state.mode_; }
  Phase& phase() { return state.phase_; }
  NoteLength& noteLength() { return state.noteLength_; }
  int32_t& hearingLevel() { return state.hearingLevel_; }
  int32_t& instrumentIndex() { return state.instrumentIndex_; }
  int32_t& score() { return state.score_; }
  int32_t& highScore() { return state.highScore_; }
  int32_t& counter() { return state.counter_; }
  bool& showAnswer() { return state.showAnswer_; }
  bool& keepAnswer() { return state.keepAnswer_; }
  bool& weakNotesAid() { return state.weakNotesAid_; }
  bool& waitForKeys() { return state.waitForKeys_; }
  bool& answerOnKeys() { return state.answerOnKeys_; }
  bool& tonicFirst() { return state.tonicFirst_; }

 private:
  AppState& state;
};

inline ForcedState forceState() { return ForcedState(running().appState); }

// A test's messages name the state by its number, as the program always has.
inline std::ostream& operator<<(std::ostream& out, Mode mode) { return out << static_cast<int32_t>(mode); }
inline std::ostream& operator<<(std::ostream& out, Phase phase) { return out << static_cast<int32_t>(phase); }
inline std::ostream& operator<<(std::ostream& out, NoteLength length) { return out << unitsOf(length); }

// The view's marks a case starts from, set directly: the record cursor at a
// time no click reaches in one step, or a ghost note said to be shown.
class ForcedView {
 public:
  explicit ForcedView(MainView& view) : view(view) {}
  int32_t& recordCursor() { return view.recordCursor_; }
  bool& ghostShown() { return view.ghostShown_; }

 private:
  MainView& view;
};

inline ForcedView forceView() { return ForcedView(running().mainView); }
