// The composition root: every long-lived object is made here, in the order
// of the members, and handed what it works with. An object lower in the
// layers reaches one above it only through the small struct of functions it
// is given here.
#include "shell/program.h"

#include <cstdlib>

#include "settings/settings_folder.h"
#include "shell/interface_texts.h"
#include "shell/main_window.h"

namespace {

// The folder becomes the settings folder only after it has been prepared. When that fails, the
// settings folder is left as it was and `problem` is the caller's string, handed on for the
// reason.
bool useSettingsFolder(const std::string& folder, std::string& problem) {
  if (!prepareSettingsFolder(folder, problem)) return false;
  setSettingsFolder(folder);
  return true;
}

// Both functions hold a reference to the state, so each call gives the mode and level of that
// moment. The note sequence that keeps them is destroyed after the state, so its destructor must
// not call them.
ModeAndLevel modeAndLevel(const AppState& state) {
  return {[&state] { return state.mode(); }, [&state] { return state.hearingLevel(); }};
}

// Only the reference to the program is captured, because the settings file is made before the
// sound, view, state and staff document these functions reach. Values are set through the owner's
// setter, except the file folder, which is written straight into the staff document.
KeptValues keptValues(Program& p) {
  KeptValues kept;
  kept.volume = [&p] { return p.midiOut.volume(); };
  kept.setVolume = [&p](int32_t volume) { p.midiOut.setVolume(volume); };
  kept.highScore = [&p] { return p.appState.highScore(); };
  kept.setHighScore = [&p](int32_t highScore) { p.appState.setHighScore(highScore); };
  kept.noteNames = [&p] { return p.mainView.noteNames(); };
  kept.setNoteNames = [&p](int32_t style) { p.mainView.setNoteNames(style); };
  kept.showAnswer = [&p] { return p.appState.showAnswer(); };
  kept.setShowAnswer = [&p](bool shown) { p.appState.setShowAnswer(shown); };
  kept.fileFolder = [&p] { return p.staffDocument.lastFolder; };
  kept.setFileFolder = [&p](const std::string& folder) { p.staffDocument.lastFolder = folder; };
  kept.clef = [&p] { return p.appState.clef(); };
  kept.setClef = [&p](int32_t clef) { p.appState.setClef(clef); };
  kept.practiceSpan = [&p] { return p.appState.practiceSpan(); };
  kept.setPracticeSpan = [&p](const NoteSpan& span) { p.appState.setPracticeSpan(span); };
  // The language is read through a plain function and not from the program; setting it still needs
  // the view, which chooseLanguage takes.
  kept.language = chosenLanguage;
  kept.setLanguage = [&p](int32_t language) { chooseLanguage(p.mainView, language); };
  kept.waitForKeys = [&p] { return p.appState.waitForKeys(); };
  kept.setWaitForKeys = [&p](bool on) { p.appState.setWaitForKeys(on); };
  kept.answerOnKeys = [&p] { return p.appState.answerOnKeys(); };
  kept.setAnswerOnKeys = [&p](bool on) { p.appState.setAnswerOnKeys(on); };
  kept.tonicFirst = [&p] { return p.appState.tonicFirst(); };
  kept.setTonicFirst = [&p](bool on) { p.appState.setTonicFirst(on); };
  kept.keepAnswer = [&p] { return p.appState.keepAnswer(); };
  // The parameter hides the struct being filled. The lambda captures only the program, so nothing
  // refers to that local after the return.
  kept.setKeepAnswer = [&p](bool kept) { p.appState.setKeepAnswer(kept); };
  kept.weakNotes = [&p] { return p.appState.weakNotesAid(); };
  kept.setWeakNotes = [&p](bool more) { p.appState.setWeakNotesAid(more); };
  kept.key = [&p] { return p.appState.key(); };
  kept.setKey = [&p](int32_t key) { p.appState.setKey(key); };
  return kept;
}

KeyLights keyLights(MainView& view) {
  return {[&view](uint8_t note, bool pressed) { view.showKey(note, pressed); }, [&view] { view.resetKeyboard(); }};
}

// The entries are matched to the struct's members by position, and the last two take the same
// argument, so their order must be kept.
ToolbarButtons toolbarButtons(Toolbar& toolbar) {
  return {
      [&toolbar](int32_t commandId, int32_t flag) { return toolbar.enableButton(commandId, flag); },
      [&toolbar](int32_t commandId) { return toolbar.checkModeButton(commandId); },
      [&toolbar](int32_t commandId) { return toolbar.checkNoteLengthButton(commandId); },
  };
}

// The state is taken as non-const because the instrument and hearing level are also set through
// this struct; the rest only read it.
ShownState shownState(AppState& state) {
  ShownState shown;
  shown.mode = [&state] { return state.mode(); };
  shown.phase = [&state] { return state.phase(); };
  shown.noteLength = [&state] { return state.noteLength(); };
  shown.hearingLevel = [&state] { return state.hearingLevel(); };
  shown.instrumentIndex = [&state] { return state.instrumentIndex(); };
  shown.score = [&state] { return state.score(); };
  shown.setInstrument = [&state](int32_t index) { state.setInstrument(index); };
  shown.setHearingLevel = [&state](int32_t level) { state.setHearingLevel(level); };
  shown.clef = [&state] { return state.clef(); };
  shown.key = [&state] { return state.key(); };
  return shown;
}

PointerKeys pointerKeys(KeyInput& keys) {
  return {
      [&keys](uint8_t note) { return keys.pointerPress(note); },
      [&keys](uint8_t note) { keys.pointerSlide(note); },
      [&keys] { return keys.pointerRelease(); },
  };
}

}  // namespace

// The functions handed over read members made later only when they are
// called, which is never while the program is being made.
Program::Program()
    : noteSequence(modeAndLevel(appState)),
      settingsFile(keptValues(*this)),
      midiOut(noteSequence, keyLights(mainView), [this] { return appState.mode(); }),
      mainView(shownState(appState), pointerKeys(keyInput), noteSequence, midiOut),
      appState(noteSequence, midiOut, mainView, toolbarButtons(toolbar)),
      keyInput(appState, noteSequence, midiOut, mainView),
      staffDocument(noteSequence, appState, mainView) {
  // The constructor's body runs once every member is made, so the platform gets no function that
  // reaches a half-made program.
  platform::Shell shell = mainWindowProc(*this);
  // Captures this program's address, which stays good because a Program can be neither copied nor
  // moved.
  shell.createToolbar = [this] { toolbar.create(); };
  platform::connectShell(std::move(shell));
}

// The body runs before the members are destroyed, so the platform's functions are replaced by
// empty ones while the objects they refer to still exist.
Program::~Program() { platform::connectShell({}); }

// Neither function touches a Program, so both work before one is made. The environment is read at
// each call, and an unset variable is passed on as null.
platform::SettingsFolderChoice settingsFolderChoice() {
  return {[] { return xdgSettingsFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }, useSettingsFolder};
}
