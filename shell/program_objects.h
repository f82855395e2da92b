// The long-lived objects, one of each, constructed in this order before the
// window exists and destroyed in the reverse order at the end: the six of the
// program's core, then the one input path for key presses.
#pragma once

#include "control/app_state.h"
#include "input/key_input.h"
#include "sequence/note_sequence.h"
#include "settings/settings_file.h"
#include "shell/toolbar.h"
#include "sound/midi_out.h"
#include "view/main_view.h"

extern NoteSequence noteSequence;
extern SettingsFile settingsFile;
extern MidiOut midiOut;
extern AppState appState;
extern MainView mainView;
extern Toolbar toolbar;
