#include "shell/main_window.h"

#include <cstdio>

#include "base/interface_language.h"
#include "base/window_events.h"
#include "platform/platform.h"
#include "shell/command_keys.h"
#include "shell/interface_texts.h"
#include "shell/menu_commands.h"
#include "shell/program_objects.h"

namespace {

// Set while the exit path saves the settings. A failed save shows a message
// box, whose event loop can deliver another exit request (a signal, the
// window manager's close): that one must not save again inside the first.
bool savingForExit = false;

void runModeCommand(int32_t mode, int32_t noteLength, uint8_t whole, uint8_t half, uint8_t quarter) {
  if (!appState.setMode(mode)) return;
  // A key held into the new mode would sound on with no meaning there.
  midiOut.releaseAllKeys();
  appState.setNoteLength(noteLength);
  toolbar.setNoteLengthButtonStates(whole, half, quarter);
  mainView.redrawStaff();
}

void runNoteLengthCommand(int32_t noteLength) {
  appState.setNoteLength(noteLength);
  mainView.redrawStaff();
}

// Closed first, so that no message of the old input arrives after its keys
// have been let go; opened again, it finds instruments plugged in since.
void reconnectInstruments() {
  platform::midiInputClose();
  midiOut.releaseAllKeys();
  platform::midiInputOpen();
}

void runCommand(Command id) {
  switch (id) {
    case CMD_MENU_EXIT:
    case CMD_EXIT:
      if (staffDocument.mayDropChanges()) exitProgram(ExitReport::MessageBox);
      break;
    case CMD_MENU_HELP:
    case CMD_HELP: showHelp(); break;
    case CMD_MENU_VERSION: showVersionDialog(); break;
    case CMD_MENU_MIDI_RECONNECT: reconnectInstruments(); break;
    case CMD_NEW:
      if (!staffDocument.mayDropChanges()) break;
      midiOut.releaseAllKeys();
      noteSequence.clear();
      mainView.placeRecordCursor(0, 0);
      mainView.redrawStaff();
      staffDocument.forget();
      break;
    case CMD_ERASER: runNoteLengthCommand(Eraser); break;
    case CMD_UNDO:
      if (noteSequence.undo()) mainView.redrawStaff();
      break;
    case CMD_WHOLE: runNoteLengthCommand(Whole); break;
    case CMD_HALF: runNoteLengthCommand(Half); break;
    case CMD_QUARTER: runNoteLengthCommand(Quarter); break;
    case CMD_PLAY: appState.play(); break;
    case CMD_STOP:
      midiOut.releaseAllKeys();
      appState.stop();
      break;
    case CMD_CHECK: appState.check(); break;
    case CMD_MODE_KEYBOARD: runModeCommand(Keyboard, Whole, 5, 4, 4); break;
    case CMD_MODE_RECORD: runModeCommand(Record, Whole, 5, 4, 4); break;
    case CMD_MODE_HEARING: runModeCommand(Hearing, Half, 16, 5, 16); break;
    case CMD_MODE_GAME: runModeCommand(Game, Half, 16, 5, 16); break;
    default: runMenuCommand(id); break;
  }
}

// A key that gives a command does what its button or menu item does; held,
// it gives the command once.
bool runCommandKey(Key key, bool repeat) {
  const int32_t command = commandOfKey(key);
  if (command == 0) return false;
  if (!repeat) runCommand(Command(command));
  return true;
}

bool versionDialogProc(platform::DialogHandle dialog, platform::DialogEvent event, int commandId) {
  if (event == platform::DialogEvent::Init) return true;
  if (commandId == IDOK) {
    platform::endDialog(dialog, IDOK);
    return true;
  }
  return false;
}

void windowCreated() {
  // The desktop's language until vk.ini names one.
  chooseLanguage(AutomaticLanguage);
  settingsFile.load();
  platform::midiInputOpen();
}

void paintWindow(platform::Painter& painter, const Rect& rect) { mainView.paint(painter, rect); }

void pointerEvent(const PointerEvent& event) {
  const auto [x, y] = event.at;
  switch (event.action) {
    case PointerAction::Move: mainView.mouseMove(event.leftHeld, x, y); break;
    case PointerAction::LeftPress: mainView.leftButtonDown(x, y); break;
    case PointerAction::LeftRelease: mainView.leftButtonUp(x, y); break;
    case PointerAction::RightPress: showPopupMenu(x, y); break;
  }
}

void keyEvent(const KeyEvent& event) {
  if (event.action == KeyAction::Release) {
    keyInput.computerKeyUp(event.key);
  } else if (!runCommandKey(event.key, event.repeat)) {
    keyInput.computerKeyDown(event.key, event.repeat);
  }
}

void closeRequested(CloseReason reason) {
  if (reason == CloseReason::Signal) return exitProgram(ExitReport::StandardError);
  runCommand(CMD_EXIT);
  staffDocument.refreshTitle();
}

// Whatever an event did to the notes shows in the title's mark.
template <class... Args>
std::function<void(Args...)> thenRefreshTitle(void (*handle)(Args...)) {
  return [handle](Args... args) {
    handle(args...);
    staffDocument.refreshTitle();
  };
}

}  // namespace

void exitProgram(ExitReport report) {
  if (savingForExit) return;
  savingForExit = true;
  // The save comes first: what follows waits on sound servers, and a
  // session manager may end the program at any moment of it. Why the
  // settings could not be saved goes where someone can see it without
  // the exit waiting for them.
  if (report == ExitReport::StandardError) {
    settingsFile.save(reportOnStandardError);
    // No one was asked about the staff's changes: they are kept for the
    // next start.
    if (!staffDocument.keepForRecovery())
      std::fprintf(stderr, "velanti: the staff's unsaved notes could not be kept for the next start\n");
  } else {
    settingsFile.save();
  }
  platform::exitSaveDone(0);
  platform::midiInputClose();
  midiOut.releaseAllKeys();
  savingForExit = false;
  platform::postQuit(0);
}

platform::Shell mainWindowProc() {
  platform::Shell shell;
  shell.create = thenRefreshTitle(windowCreated);
  // Once the view is laid out at start, notes the last run could not ask
  // about are offered back (once a run).
  shell.size = thenRefreshTitle(+[] {
    mainView.layout();
    staffDocument.offerRecovery();
  });
  shell.paint = paintWindow;
  shell.tooltip = [](int32_t commandId) {
    const int32_t stringId = toolbar.tooltipText(commandId);
    staffDocument.refreshTitle();
    return stringId;
  };
  shell.command = thenRefreshTitle(runCommand);
  shell.timer = thenRefreshTitle(+[] { appState.onTimer(); });
  shell.pointer = thenRefreshTitle(pointerEvent);
  shell.key = thenRefreshTitle(keyEvent);
  shell.keyboardLost = thenRefreshTitle(+[] { keyInput.computerKeysLost(); });
  shell.instrument = thenRefreshTitle(+[](MidiMessage message) { keyInput.instrumentMessage(message.packed); });
  shell.instrumentLost = thenRefreshTitle(+[] { keyInput.instrumentLost(); });
  shell.close = closeRequested;
  shell.sessionEnding = [](bool mayAsk) { return staffDocument.mayEndSession(mayAsk); };
  return shell;
}

void showPopupMenu(int x, int y) { platform::showPopupMenu(x, y, menuItemState); }

void showHelp() { platform::showHelp(); }

void showVersionDialog() { platform::runModalDialog("IDD_VERSION", versionDialogProc); }
