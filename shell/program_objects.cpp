#include "shell/program_objects.h"

// Defined together so that their order of construction is the order here.
NoteSequence noteSequence;
SettingsFile settingsFile;
MidiOut midiOut;
AppState appState;
MainView mainView;
Toolbar toolbar;
KeyInput keyInput;  // after the view, which it registers with
