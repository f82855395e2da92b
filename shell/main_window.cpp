#include "shell/main_window.h"

#include <cstdio>

#include "base/interface_language.h"
#include "base/window_events.h"
#include "platform/platform.h"
#include "shell/command_keys.h"
#include "shell/interface_texts.h"
#include "shell/menu_commands.h"
#include "shell/program.h"
#include "shell/staff_cursor_keys.h"

namespace {

void runModeCommand(Program& p, Mode mode, NoteLength noteLength, uint8_t whole, uint8_t half, uint8_t quarter) {
  if (!p.appState.setMode(mode)) return;
  // A key held into the new mode would sound on with no meaning there.
  p.midiOut.releaseAllKeys();
  p.appState.setNoteLength(noteLength);
  p.toolbar.setNoteLengthButtonStates(whole, half, quarter);
  p.mainView.redrawStaff();
}

void runNoteLengthCommand(Program& p, NoteLength noteLength) {
  p.appState.setNoteLength(noteLength);
  p.mainView.redrawStaff();
}

// Closed first, so that no message of the old input arrives after its keys
// have been let go; opened again, it finds instruments plugged in since.
void reconnectInstruments(Program& p) {
  platform::midiInputClose();
  p.midiOut.releaseAllKeys();
  platform::midiInputOpen();
}

void runCommand(Program& p, Command id) {
  switch (id) {
    case CMD_MENU_EXIT:
    case CMD_EXIT:
      if (p.staffDocument.mayDropChanges()) exitProgram(p, ExitReport::MessageBox);
      break;
    case CMD_MENU_HELP:
    case CMD_HELP: showHelp(); break;
    case CMD_MENU_VERSION: showVersionDialog(); break;
    case CMD_MENU_MIDI_RECONNECT: reconnectInstruments(p); break;
    case CMD_NEW:
      if (!p.staffDocument.mayDropChanges()) break;
      p.midiOut.releaseAllKeys();
      p.noteSequence.clear();
      p.mainView.placeRecordCursor(0, 0);
      p.mainView.redrawStaff();
      p.staffDocument.forget();
      break;
    case CMD_ERASER: runNoteLengthCommand(p, NoteLength::Eraser); break;
    case CMD_UNDO:
      if (p.noteSequence.undo()) p.mainView.redrawStaff();
      break;
    case CMD_WHOLE: runNoteLengthCommand(p, NoteLength::Whole); break;
    case CMD_HALF: runNoteLengthCommand(p, NoteLength::Half); break;
    case CMD_QUARTER: runNoteLengthCommand(p, NoteLength::Quarter); break;
    case CMD_PLAY: p.appState.play(); break;
    case CMD_STOP:
      p.midiOut.releaseAllKeys();
      p.appState.stop();
      break;
    case CMD_CHECK: p.appState.check(); break;
    case CMD_MODE_KEYBOARD: runModeCommand(p, Mode::Keyboard, NoteLength::Whole, 5, 4, 4); break;
    case CMD_MODE_RECORD: runModeCommand(p, Mode::Record, NoteLength::Whole, 5, 4, 4); break;
    case CMD_MODE_HEARING: runModeCommand(p, Mode::Hearing, NoteLength::Half, 16, 5, 16); break;
    case CMD_MODE_GAME: runModeCommand(p, Mode::Game, NoteLength::Half, 16, 5, 16); break;
    case CMD_MENU_MODE_KEYBOARD:
    case CMD_MENU_MODE_RECORD:
    case CMD_MENU_MODE_HEARING:
    case CMD_MENU_MODE_GAME:
      // The mode's key does what its button does, and nothing while it is greyed.
      if (menuItemState(p, id).enabled) runCommand(p, Command(modeButtonOfMenuItem(id)));
      break;
    default: runMenuCommand(p, id); break;
  }
}

// A key that gives a command does what its button or menu item does; held,
// it gives the command once.
bool runCommandKey(Program& p, Key key, bool repeat) {
  const int32_t command = commandOfKey(p, key);
  if (command == 0) return false;
  if (!repeat) runCommand(p, Command(command));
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

void windowCreated(Program& p) {
  // The desktop's language until vk.ini names one.
  chooseLanguage(p.mainView, AutomaticLanguage);
  p.settingsFile.load();
  platform::midiInputOpen();
}

void pointerEvent(Program& p, const PointerEvent& event) {
  const auto [x, y] = event.at;
  switch (event.action) {
    case PointerAction::Move: p.mainView.mouseMove(event.leftHeld, x, y); break;
    case PointerAction::LeftPress: p.mainView.leftButtonDown(x, y); break;
    case PointerAction::LeftRelease: p.mainView.leftButtonUp(x, y); break;
    case PointerAction::RightPress: showPopupMenu(p, x, y); break;
  }
}

void keyEvent(Program& p, const KeyEvent& event) {
  if (event.action == KeyAction::Release) {
    p.keyInput.computerKeyUp(event.key);
  } else if (!runStaffCursorKey(p, event) && !runCommandKey(p, event.key, event.repeat)) {
    p.keyInput.computerKeyDown(event.key, event.repeat);
  }
}

// The menu from the keyboard opens where the pointer is, as a right press
// there would, or else at the staff's top left, where the eye starts.
void menuKeyPressed(Program& p, std::optional<Point> pointer) {
  const ViewLayout& l = p.mainView.layout();
  const Point at = pointer.value_or(Point{l.staffLeft, l.staffTop});
  showPopupMenu(p, at.x, at.y);
}

void closeRequested(Program& p, CloseReason reason) {
  if (reason == CloseReason::Signal) return exitProgram(p, ExitReport::StandardError);
  runCommand(p, CMD_EXIT);
  p.staffDocument.refreshTitle();
}

// Whatever an event did to the notes shows in the title's mark.
template <class... Args>
std::function<void(Args...)> thenRefreshTitle(Program& p, void (*handle)(Program&, Args...)) {
  return [&p, handle](Args... args) {
    handle(p, args...);
    p.staffDocument.refreshTitle();
  };
}

}  // namespace

void exitProgram(Program& p, ExitReport report) {
  if (p.savingForExit) return;
  p.savingForExit = true;
  // The save comes first: what follows waits on sound servers, and a
  // session manager may end the program at any moment of it. Why the
  // settings could not be saved goes where someone can see it without
  // the exit waiting for them.
  if (report == ExitReport::StandardError) {
    p.settingsFile.save(reportOnStandardError);
    // No one was asked about the staff's changes: they are kept for the
    // next start.
    if (!p.staffDocument.keepForRecovery())
      std::fprintf(stderr, "velanti: the staff's unsaved notes could not be kept for the next start\n");
  } else {
    p.settingsFile.save();
  }
  platform::exitSaveDone(0);
  platform::midiInputClose();
  p.midiOut.releaseAllKeys();
  p.savingForExit = false;
  platform::postQuit(0);
}

platform::Shell mainWindowProc(Program& p) {
  platform::Shell shell;
  shell.create = thenRefreshTitle(p, windowCreated);
  // Once the view is laid out at start, notes the last run could not ask
  // about are offered back (once a run).
  shell.size = thenRefreshTitle(p, +[](Program& p) {
    p.mainView.layOut();
    p.staffDocument.offerRecovery();
  });
  shell.paint = [&p](platform::Painter& painter, const Rect& rect) { p.mainView.paint(painter, rect); };
  shell.tooltip = [&p](int32_t commandId) {
    const int32_t stringId = p.toolbar.tooltipText(commandId);
    p.staffDocument.refreshTitle();
    return stringId;
  };
  shell.command = thenRefreshTitle(p, runCommand);
  shell.timer = thenRefreshTitle(p, +[](Program& p) {
    p.appState.onTimer();
    p.appState.showDueResult();
  });
  shell.pointer = thenRefreshTitle(p, pointerEvent);
  shell.key = thenRefreshTitle(p, keyEvent);
  shell.menuKey = thenRefreshTitle(p, menuKeyPressed);
  // While the staff cursor is shown, Up and Down move it rather than
  // the newest note they change otherwise.
  shell.keyBeforeShortcut = [&p](Key key) { return cursorActionOfKey(p, key, 0) != CursorAction::None; };
  shell.keyboardLost = thenRefreshTitle(p, +[](Program& p) { p.keyInput.computerKeysLost(); });
  shell.instrument =
      thenRefreshTitle(p, +[](Program& p, MidiMessage message) { p.keyInput.instrumentMessage(message.packed); });
  shell.instrumentLost = thenRefreshTitle(p, +[](Program& p) { p.keyInput.instrumentLost(); });
  shell.close = [&p](CloseReason reason) { closeRequested(p, reason); };
  shell.viewParts = [&p] { return p.mainView.describeParts(); };
  shell.sessionEnding = [&p](bool mayAsk) { return p.staffDocument.mayEndSession(mayAsk); };
  return shell;
}

void showPopupMenu(const Program& p, int x, int y) {
  platform::showPopupMenu(x, y, [&p](int commandId) { return menuItemState(p, commandId); });
}

void showHelp() { platform::showHelp(); }

void showVersionDialog() { platform::runModalDialog("IDD_VERSION", versionDialogProc); }
