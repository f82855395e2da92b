// The long-lived objects, one of each, made in this order before the window
// exists and ended in the reverse order at the end: the six of the program's
// core, then the one input path for key presses and the staff's file.
#pragma once

#include "control/app_state.h"
#include "input/key_input.h"
#include "sequence/note_sequence.h"
#include "settings/settings_file.h"
#include "shell/staff_document.h"
#include "shell/toolbar.h"
#include "sound/midi_out.h"
#include "view/main_view.h"

extern NoteSequence noteSequence;
extern SettingsFile settingsFile;
extern MidiOut midiOut;
extern AppState appState;
extern MainView mainView;
extern Toolbar toolbar;
extern KeyInput keyInput;
extern StaffDocument staffDocument;

// The objects are first made where they are defined, before `main`. These
// end them and make them again in place, each handed what the program hands
// it, for tests that begin as a new run: all of them, or MidiOut alone.
void endProgramObjects();
void remakeProgramObjects();
void remakeMidiOut();
