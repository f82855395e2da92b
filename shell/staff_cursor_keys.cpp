/*
 * Keys and menu commands both become a CursorAction, and runCursorAction alone carries that action
 * to the MainView. No state is held here: what a key means depends on whether the view says the
 * cursor may show and is shown. runStaffCursorKey does the whole path for a key, while a menu
 * command is only mapped, so its caller asks cursorActionPossible separately.
 */
#include "shell/staff_cursor_keys.h"

#include "shell/program.h"

namespace {

bool moves(CursorAction action) {
  return action == CursorAction::Left || action == CursorAction::Right || action == CursorAction::Up ||
         action == CursorAction::Down;
}

// Capitals only: a lower-case letter, or 0 for no letter, is not a note.
bool isNoteLetter(char letter) { return letter >= 'A' && letter <= 'G'; }

}  // namespace

bool cursorActionPossible(const Program& p, CursorAction action) {
  if (!p.mainView.staffCursorMayShow()) return false;
  // The arrows bring the cursor; what stands at it needs it there.
  return moves(action) || p.mainView.staffCursorShown();
}

CursorAction cursorActionOfKey(const Program& p, Key key, char letter) {
  if (!p.mainView.staffCursorMayShow()) return CursorAction::None;
  switch (key) {
    case Key::Left: return CursorAction::Left;
    case Key::Right: return CursorAction::Right;
    default: break;
  }
  // With the cursor hidden, Up and Down stay with their other meaning, although
  // cursorActionPossible allows their menu items then.
  if (!p.mainView.staffCursorShown()) return CursorAction::None;
  switch (key) {
    case Key::Up: return CursorAction::Up;
    case Key::Down: return CursorAction::Down;
    case Key::Return: return CursorAction::Write;
    case Key::Delete: return CursorAction::Erase;
    case Key::Escape: return CursorAction::Hide;
    default: return isNoteLetter(letter) ? CursorAction::Letter : CursorAction::None;
  }
}

CursorAction cursorActionOfCommand(int32_t commandId) {
  switch (commandId) {
    case CMD_MENU_CURSOR_LEFT: return CursorAction::Left;
    case CMD_MENU_CURSOR_RIGHT: return CursorAction::Right;
    case CMD_MENU_CURSOR_UP: return CursorAction::Up;
    case CMD_MENU_CURSOR_DOWN: return CursorAction::Down;
    case CMD_MENU_CURSOR_WRITE: return CursorAction::Write;
    case CMD_MENU_CURSOR_ERASE: return CursorAction::Erase;
    case CMD_MENU_CURSOR_HIDE: return CursorAction::Hide;
    default: return CursorAction::None;
  }
}

void runCursorAction(Program& p, CursorAction action, char letter) {
  MainView& view = p.mainView;
  switch (action) {
    case CursorAction::Left: view.moveStaffCursor(-1, 0); break;
    case CursorAction::Right: view.moveStaffCursor(+1, 0); break;
    // The second step counts upwards, so Up is +1.
    case CursorAction::Up: view.moveStaffCursor(0, +1); break;
    case CursorAction::Down: view.moveStaffCursor(0, -1); break;
    case CursorAction::Write: view.clickAtStaffCursor(); break;
    case CursorAction::Erase: view.eraseAtStaffCursor(); break;
    case CursorAction::Hide: view.hideStaffCursor(); break;
    case CursorAction::Letter: view.writeNoteNamed(letter); break;
    case CursorAction::None: break;
  }
}

bool runStaffCursorKey(Program& p, const KeyEvent& event) {
  const CursorAction action = cursorActionOfKey(p, event.key, event.letter);
  if (action == CursorAction::None) return false;
  // A held Delete erases once; its repeats run nothing but still return true, so they don't fall
  // through to the key's other meaning.
  if (!event.repeat || moves(action)) runCursorAction(p, action, event.letter);
  return true;
}
