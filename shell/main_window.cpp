#include "shell/main_window.h"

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

void runCommand(int32_t id) {
  switch (id) {
    case CMD_MENU_EXIT:
    case CMD_EXIT:
      if (staffDocument.mayDropChanges()) mainWindowProc(WM_DESTROY, 0, 0);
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
bool runCommandKey(int virtualKey, bool repeat) {
  const int32_t command = commandOfKey(virtualKey);
  if (command == 0) return false;
  if (!repeat) runCommand(command);
  return true;
}

bool versionDialogProc(platform::DialogHandle dialog, platform::DialogEvent event, int commandId) {
  if (event == platform::DialogEvent::Init) return true;
  if ((commandId & 0xFFFF) == IDOK) {
    platform::endDialog(dialog, IDOK);
    return true;
  }
  return false;
}

intptr_t routeEvent(uint32_t event, uintptr_t wParam, intptr_t lParam);

}  // namespace

intptr_t mainWindowProc(uint32_t event, uintptr_t wParam, intptr_t lParam) {
  const intptr_t result = routeEvent(event, wParam, lParam);
  // Whatever the event did to the notes shows in the title's mark.
  if (event != WM_PAINT && event != WM_DESTROY) staffDocument.refreshTitle();
  return result;
}

namespace {

intptr_t routeEvent(uint32_t event, uintptr_t wParam, intptr_t lParam) {
  switch (event) {
    case WM_CREATE:
      // The desktop's language until vk.ini names one.
      chooseLanguage(AutomaticLanguage);
      settingsFile.load();
      platform::midiInputOpen();
      return 0;
    case WM_CLOSE:
      // Asked by the window manager: the exit commands' path.
      runCommand(CMD_EXIT);
      return 0;
    case WM_DESTROY:
      if (savingForExit) return 0;
      savingForExit = true;
      // The save comes first: what follows waits on sound servers, and a
      // session manager may end the program at any moment of it. Why the
      // settings could not be saved goes where someone can see it without
      // the exit waiting for them.
      if (wParam == EXIT_ON_SIGNAL)
        settingsFile.save(reportOnStandardError);
      else
        settingsFile.save();
      platform::exitSaveDone(0);
      platform::midiInputClose();
      midiOut.releaseAllKeys();
      savingForExit = false;
      platform::postQuit(0);
      return 0;
    case WM_SIZE: mainView.layout(); return 0;
    case WM_PAINT: {
      const auto* request = reinterpret_cast<const PaintRequest*>(lParam);
      mainView.paint(request->context, {request->left, request->top, request->right, request->bottom});
      return 0;
    }
    case WM_NOTIFY: {
      auto* request = reinterpret_cast<TooltipRequest*>(lParam);
      if (request->code == TTN_NEEDTEXTA) toolbar.tooltipText(*request);
      return 0;
    }
    case WM_COMMAND: runCommand(int32_t(wParam & 0xFFFF)); return 0;
    case WM_TIMER: appState.onTimer(); return 0;
    case WM_MOUSEMOVE: mainView.mouseMove(uint32_t(wParam), pointX(lParam), pointY(lParam)); return 0;
    case WM_LBUTTONDOWN: mainView.leftButtonDown(pointX(lParam), pointY(lParam)); return 0;
    case WM_LBUTTONUP: mainView.leftButtonUp(pointX(lParam), pointY(lParam)); return 0;
    case WM_RBUTTONDOWN: showPopupMenu(pointX(lParam), pointY(lParam)); return 0;
    case WM_KEYDOWN:
      if (!runCommandKey(int(wParam), (lParam & KEY_WAS_DOWN) != 0))
        keyInput.computerKeyDown(int(wParam), (lParam & KEY_WAS_DOWN) != 0);
      return 0;
    case WM_KEYUP: keyInput.computerKeyUp(int(wParam)); return 0;
    case WM_KILLFOCUS: keyInput.computerKeysLost(); return 0;
    case MM_MIM_DATA: keyInput.instrumentMessage(uint32_t(lParam)); return 0;
    case MM_MIM_CLOSE: keyInput.instrumentLost(); return 0;
    default: return 0;
  }
}

}  // namespace

void showPopupMenu(int x, int y) { platform::showPopupMenu(x, y, menuItemState); }

void showHelp() { platform::showHelp(); }

void showVersionDialog() { platform::runModalDialog("IDD_VERSION", versionDialogProc); }
