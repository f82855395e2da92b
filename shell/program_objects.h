// The six long-lived objects, one of each, constructed in this order before
// the window exists and destroyed in the reverse order at the end.
#pragma once

#include "control/app_state.h"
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
