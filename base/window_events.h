// The events of the main window as the shell receives them from the
// platform, each with what it carries, and the program's command identifiers.
#pragma once

#include <cstdint>

// A point of the client area, in pixels from its top-left corner.
struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// The pointer on the main window: a move (with whether the left button is
// held), a press or release of the left button, a press of the right one.
enum class PointerAction { Move, LeftPress, LeftRelease, RightPress };
struct PointerEvent {
  PointerAction action = PointerAction::Move;
  Point at;
  bool leftHeld = false;
};

// The computer keys the program knows: those that play, by their place on a
// US keyboard whatever the layout (the platform finds them by the physical
// key, so that the piano rows keep their places), and those that give
// commands, by their meaning. Each has the code its key has on a US
// keyboard, so that a table of keys can be indexed by it.
enum class Key : uint8_t {
  None = 0,
  Backspace = 0x08,
  Return = 0x0D,
  Escape = 0x1B,
  Space = 0x20,
  Left = 0x25,
  Up = 0x26,
  Right = 0x27,
  Down = 0x28,
  Delete = 0x2E,
  Digit1 = '1',
  Digit2 = '2',
  Digit3 = '3',
  Digit4 = '4',
  A = 'A', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1 = 0x70,
  Semicolon = 0xBA,   // ; on a US keyboard, right of L
  Apostrophe = 0xDE,  // ' on a US keyboard
};
// A key pressed (an auto-repeat of a held key says so) or released.
enum class KeyAction { Press, Release };
struct KeyEvent {
  KeyAction action = KeyAction::Press;
  Key key = Key::None;
  bool repeat = false;
  // The letter the key types on the desktop's layout (A to Z), 0 for none:
  // the staff cursor writes notes by their names, wherever the letters lie.
  char letter = 0;
};

// A message from an instrument on the MIDI input, packed as MidiOut packs
// its own: status byte, then the two data bytes.
struct MidiMessage {
  uint32_t packed = 0;
};

// Why the window is asked to close: the window manager's close takes the
// exit commands' path; an exit signal (a logout, Ctrl+C, a closed terminal)
// saves at once, with nobody there to answer a message box.
enum class CloseReason { WindowManager, Signal };

enum Command : int32_t {
  CMD_NEW = 45000,
  CMD_ERASER = 45001,
  CMD_UNDO = 45002,
  CMD_WHOLE = 45003,
  CMD_HALF = 45004,
  CMD_QUARTER = 45005,
  CMD_PLAY = 45006,
  CMD_STOP = 45007,
  CMD_CHECK = 45008,
  CMD_MODE_KEYBOARD = 45010,
  CMD_MODE_RECORD = 45011,
  CMD_MODE_HEARING = 45012,
  CMD_MODE_GAME = 45013,
  CMD_HELP = 45019,
  CMD_EXIT = 45020,
  CMD_MENU_EXIT = 40001,
  CMD_MENU_HELP = 40010,
  CMD_MENU_VERSION = 40011,
  // The menu's additions: instrument input, then the learning aids.
  CMD_MENU_MIDI_RECONNECT = 40012,
  CMD_MENU_NAMES_NONE = 40013,
  CMD_MENU_NAMES_LETTERS = 40014,
  CMD_MENU_NAMES_SOLFEGE = 40015,
  CMD_MENU_SHOW_ANSWER = 40016,
  CMD_MENU_HEAR_AGAIN = 40017,
  CMD_MENU_HISTORY = 40018,
  // The staff kept in a file.
  CMD_MENU_OPEN = 40019,
  CMD_MENU_SAVE = 40020,
  CMD_MENU_SAVE_AS = 40021,
  // The staff: treble clef, bass clef or the grand staff; the range of notes.
  CMD_MENU_CLEF_TREBLE = 40030,
  CMD_MENU_CLEF_BASS = 40031,
  CMD_MENU_CLEF_GRAND = 40032,
  CMD_MENU_RANGE = 40033,
  // A wrong answer kept on the staff until Play, and the learner's own
  // notes heard while it is.
  CMD_MENU_HEAR_OWN = 40040,
  CMD_MENU_KEEP_ANSWER = 40041,
  // The game draws more of the notes the record shows the learner gets wrong.
  CMD_MENU_WEAK_NOTES = 40042,
  // The interface's language: the desktop's, Japanese or English.
  CMD_MENU_LANGUAGE_AUTO = 40050,
  CMD_MENU_LANGUAGE_JAPANESE = 40051,
  CMD_MENU_LANGUAGE_ENGLISH = 40052,
  // Reading at the learner's pace: the game and the staff wait for the right
  // key; the ear training's answers played on the keys; the key's tonic chord
  // heard before each question.
  CMD_MENU_WAIT = 40060,
  CMD_MENU_ANSWER_KEYS = 40061,
  CMD_MENU_TONIC = 40062,
  // The key signature: none (the white keys only), or a key by its fifths,
  // CMD_MENU_KEY_C_MAJOR + fifths for -7 (seven flats) .. 7 (seven sharps).
  CMD_MENU_KEY_NONE = 40320,
  CMD_MENU_KEY_C_MAJOR = 40328,
  // The newest note written raised or lowered a semitone on its line.
  CMD_MENU_RAISE_NOTE = 40340,
  CMD_MENU_LOWER_NOTE = 40341,
  // Keys for what only the pointer reached: the four modes (the toolbar's
  // mode buttons), the roller's two directions and the volume.
  CMD_MENU_MODE_KEYBOARD = 40070,
  CMD_MENU_MODE_RECORD = 40071,
  CMD_MENU_MODE_HEARING = 40072,
  CMD_MENU_MODE_GAME = 40073,
  CMD_MENU_ROLLER_UP = 40074,
  CMD_MENU_ROLLER_DOWN = 40075,
  CMD_MENU_VOLUME_UP = 40076,
  CMD_MENU_VOLUME_DOWN = 40077,
  // The staff cursor: shown and moved a slot or a staff step, the note
  // written or erased where it stands, taken off the staff.
  CMD_MENU_CURSOR_LEFT = 40080,
  CMD_MENU_CURSOR_RIGHT = 40081,
  CMD_MENU_CURSOR_UP = 40082,
  CMD_MENU_CURSOR_DOWN = 40083,
  CMD_MENU_CURSOR_WRITE = 40084,
  CMD_MENU_CURSOR_ERASE = 40085,
  CMD_MENU_CURSOR_HIDE = 40086,
};

// The dialogs' buttons: OK, and the cancel request (Escape, the close box).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr uint32_t TIMER_MAIN = 1;
