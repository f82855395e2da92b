// The events of the main window, as the routing function sees them, and the
// program's command identifiers.
#pragma once

#include <cstdint>

enum WindowEvent : uint32_t {
  WM_CREATE = 1,
  WM_DESTROY = 2,  // wParam: EXIT_ON_SIGNAL when a signal asked for the exit
  WM_SIZE = 5,
  WM_KILLFOCUS = 8,  // the window lost the keyboard
  WM_PAINT = 15,
  WM_CLOSE = 16,  // the window manager asks the window to close
  WM_NOTIFY = 78,
  WM_KEYDOWN = 256,  // wParam: the virtual key code; lParam: KEY_WAS_DOWN for an auto-repeat
  WM_KEYUP = 257,    // wParam: the virtual key code
  WM_COMMAND = 273,
  WM_TIMER = 275,
  WM_MOUSEMOVE = 512,
  WM_LBUTTONDOWN = 513,
  WM_LBUTTONUP = 514,
  WM_RBUTTONDOWN = 516,
  MM_MIM_CLOSE = 0x3C2,  // the instrument input was lost: every key and the pedal it held let go
  MM_MIM_DATA = 0x3C3,  // an instrument's message on the main thread; lParam: packed as MidiOut's
};

// The virtual key codes of the computer keys that play: letters are their
// capitals, and the two keys right of L have codes of their own. The platform
// gives each physical key the code it has on a US keyboard, whatever the
// layout, so that the piano rows keep their places.
constexpr int VK_OEM_1 = 0xBA;  // ; on a US keyboard
constexpr int VK_OEM_7 = 0xDE;  // ' on a US keyboard
// The keys that give commands, by their meaning on any layout: Win32's codes
// for the named keys, and digits and letters as their characters.
constexpr int VK_BACK = 0x08;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_F1 = 0x70;
constexpr intptr_t KEY_WAS_DOWN = intptr_t(1) << 30;
// The exit a logout, Ctrl+C or a closed terminal asks for: nobody may be
// there to answer a message box.
constexpr uintptr_t EXIT_ON_SIGNAL = 1;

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
};

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr uint32_t TIMER_MAIN = 1;
constexpr int32_t TTN_NEEDTEXTA = -520;

// WM_PAINT carries a pointer to this in lParam.
struct PaintRequest {
  int left, top, right, bottom;  // the invalid rectangle
  void* context;                 // the platform's painting context
};

// WM_NOTIFY carries a pointer to this in lParam.
struct TooltipRequest {
  int32_t code;      // TTN_NEEDTEXTA for a tooltip request
  int32_t sourceId;  // the button's command id
  int32_t stringId;  // filled in: the string-table id, 0 for no text
};

// Mouse points are packed x in the low 16 bits, y in the high 16, unsigned.
constexpr intptr_t packPoint(int x, int y) {
  return intptr_t((uint32_t(uint16_t(x))) | (uint32_t(uint16_t(y)) << 16));
}
constexpr int pointX(intptr_t lParam) { return int(uint32_t(lParam) & 0xFFFFu); }
constexpr int pointY(intptr_t lParam) { return int((uint32_t(lParam) >> 16) & 0xFFFFu); }
