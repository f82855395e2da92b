// The program: every long-lived object, one of each, made in the order they
// depend on each other when the program is made (in main, once the command
// line has been read) and ended in the reverse order. Each object is handed
// what it works with: a reference to an object made before it, or a small
// struct of functions for what lies above it, which reach the objects
// through this program.
#pragma once

#include "control/app_state.h"
#include "input/key_input.h"
#include "platform/platform.h"
#include "sequence/note_sequence.h"
#include "settings/settings_file.h"
#include "shell/staff_document.h"
#include "shell/toolbar.h"
#include "sound/midi_out.h"
#include "view/main_view.h"

class Program {
 public:
  // Made, it is the program the platform's window and events reach.
  Program();
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  NoteSequence noteSequence;
  SettingsFile settingsFile;
  MidiOut midiOut;
  // The view only reads the state through its functions when it draws, so
  // it is made first and the state is handed the view it redraws.
  MainView mainView;
  AppState appState;
  Toolbar toolbar;
  KeyInput keyInput;
  StaffDocument staffDocument;

  // Set while the exit path saves the settings. A failed save shows a
  // message box, whose event loop can deliver another exit request (a
  // signal, the window manager's close): that one must not save again
  // inside the first.
  bool savingForExit = false;
};

// What the command line may do with the settings folder, before any
// program is made: the folder --xdg-config means, and making a folder the
// settings folder.
platform::SettingsFolderChoice settingsFolderChoice();
