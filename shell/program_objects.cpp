// The composition root: every long-lived object is made here, in the order
// below, and handed what it works with. An object lower in the layers reaches
// one above it only through the small struct of functions it is given here.
#include "shell/program_objects.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/platform.h"
#include "settings/settings_folder.h"
#include "shell/interface_texts.h"
#include "shell/main_window.h"

namespace {

bool useSettingsFolder(const std::string& folder, std::string& problem) {
  if (!prepareSettingsFolder(folder, problem)) return false;
  setSettingsFolder(folder);
  return true;
}

// The platform is told first, so that it has the shell before any object
// speaks to it.
const bool shellRegistered = [] {
  platform::Shell shell = mainWindowProc();
  shell.createToolbar = [] { toolbar.create(); };
  shell.xdgSettingsFolder = [] { return xdgSettingsFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); };
  shell.useSettingsFolder = useSettingsFolder;
  platform::connectShell(std::move(shell));
  return true;
}();

int32_t currentMode() { return appState.mode; }
int32_t currentHearingLevel() { return appState.hearingLevel; }

constexpr ModeAndLevel MODE_AND_LEVEL = {currentMode, currentHearingLevel};

constexpr KeptValues KEPT_VALUES = {
    [] { return midiOut.volume(); },
    [](int32_t volume) { midiOut.setVolume(volume); },
    [] { return appState.highScore; },
    [](int32_t highScore) { appState.setHighScore(highScore); },
    [] { return mainView.noteNames; },
    [](int32_t style) { mainView.setNoteNames(style); },
    [] { return appState.showAnswer; },
    [](bool shown) { appState.showAnswer = shown; },
    [] { return staffDocument.lastFolder; },
    [](const std::string& folder) { staffDocument.lastFolder = folder; },
    [] { return appState.clef; },
    [](int32_t clef) { appState.setClef(clef); },
    [] { return appState.practiceSpan; },
    [](const NoteSpan& span) { appState.setPracticeSpan(span); },
    chosenLanguage,
    chooseLanguage,
    nullptr,
    nullptr,
    [] { return appState.answerOnKeys; },
    [](bool on) { appState.answerOnKeys = on; },
    [] { return appState.tonicFirst; },
    [](bool on) { appState.tonicFirst = on; },
    [] { return appState.keepAnswer; },
    [](bool kept) { appState.keepAnswer = kept; },
    [] { return appState.weakNotesAid; },
    [](bool more) { appState.weakNotesAid = more; },
};

constexpr KeyLights KEY_LIGHTS = {
    [](uint8_t note, bool pressed) { mainView.showKey(note, pressed); },
    [] { mainView.resetKeyboard(); },
};

constexpr ToolbarButtons TOOLBAR_BUTTONS = {
    [](int32_t commandId, int32_t flag) { return toolbar.enableButton(commandId, flag); },
    [](int32_t commandId) { return toolbar.checkModeButton(commandId); },
    [](int32_t commandId) { return toolbar.checkNoteLengthButton(commandId); },
};

constexpr ShownState SHOWN_STATE = {
    currentMode,
    [] { return appState.phase; },
    [] { return appState.noteLength; },
    currentHearingLevel,
    [] { return appState.instrumentIndex; },
    [] { return appState.score; },
    [](int32_t index) { appState.setInstrument(index); },
    [](int32_t level) { appState.setHearingLevel(level); },
    [] { return appState.clef; },
};

constexpr PointerKeys POINTER_KEYS = {
    [](uint8_t note) { return keyInput.pointerPress(note); },
    [](uint8_t note) { keyInput.pointerSlide(note); },
    [] { return keyInput.pointerRelease(); },
};

}  // namespace

// Defined together so that their order of making is the order here. The
// AppState is handed the view before the view is made; it first uses it on
// the window's first event.
NoteSequence noteSequence{MODE_AND_LEVEL};
SettingsFile settingsFile{KEPT_VALUES};
MidiOut midiOut{noteSequence, KEY_LIGHTS, currentMode};
AppState appState{noteSequence, midiOut, mainView, TOOLBAR_BUTTONS};
MainView mainView{SHOWN_STATE, POINTER_KEYS, noteSequence, midiOut};
Toolbar toolbar;
KeyInput keyInput{appState, noteSequence, midiOut, mainView};
StaffDocument staffDocument{noteSequence, appState, mainView};

void endProgramObjects() {
  std::destroy_at(&staffDocument);
  std::destroy_at(&keyInput);
  std::destroy_at(&toolbar);
  std::destroy_at(&mainView);
  std::destroy_at(&appState);
  std::destroy_at(&midiOut);
  std::destroy_at(&settingsFile);
  std::destroy_at(&noteSequence);
}

void remakeProgramObjects() {
  std::construct_at(&noteSequence, MODE_AND_LEVEL);
  std::construct_at(&settingsFile, KEPT_VALUES);
  remakeMidiOut();
  std::construct_at(&appState, noteSequence, midiOut, mainView, TOOLBAR_BUTTONS);
  std::construct_at(&mainView, SHOWN_STATE, POINTER_KEYS, noteSequence, midiOut);
  std::construct_at(&toolbar);
  std::construct_at(&keyInput, appState, noteSequence, midiOut, mainView);
  std::construct_at(&staffDocument, noteSequence, appState, mainView);
}

void remakeMidiOut() { std::construct_at(&midiOut, noteSequence, KEY_LIGHTS, currentMode); }
