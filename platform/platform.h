// The seam between the program's logic and the services of the desktop.
// Nothing here names Qt or FluidSynth: the logic calls these operations and
// two implementations exist, the real one (platform/qt) for the program and
// the widget tests, and a recording one (platform/recording) for unit tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/raster.h"
#include "base/window_events.h"

namespace platform {

// The platform's painting context while the window paints; only the
// platform that made it knows what it holds.
class Painter;

// A part of the main view as assistive technology (a screen reader) reads
// it: where it is, what it is called and what it shows, in words of the
// interface's language, and its value where it has one.
enum class ViewPartRole { Staff, StatusLine, Roller, Slider, Key };
struct ViewPart {
  ViewPartRole role = ViewPartRole::Staff;
  Rect place;
  std::string name;         // UTF-8, as every text here
  std::string description;  // what it shows: the staff's notes, a key's state
  bool hasValue = false;    // the roller (when it chooses something) and the slider
  int value = 0, minimum = 0, maximum = 0;
  std::string valueText;
  bool pressed = false;  // a key held
};
// The parts in the order the view lists them: the staff, the status line,
// the roller, the volume slider, then the keys from the lowest.
constexpr int VIEW_PART_STAFF = 0;
constexpr int VIEW_PART_STATUS_LINE = 1;
constexpr int VIEW_PART_ROLLER = 2;
constexpr int VIEW_PART_SLIDER = 3;
constexpr int VIEW_PART_FIRST_KEY = 4;

// The program as the platform reaches it: the shell hands these over before
// the window is made, and the platform calls them and never names the shell.
// Each says what it carries; a call the shell has not filled in is skipped.
struct Shell {
  // The window's events, in the order the platform delivers them: create
  // once, then the first size, then the rest as they come.
  std::function<void()> create;
  std::function<void()> size;
  // Copies `rect` of the back buffer to the window with `painter`.
  std::function<void(Painter& painter, const Rect& rect)> paint;
  // The string-table id of a toolbar button's tooltip, 0 for no text.
  std::function<int32_t(int32_t commandId)> tooltip;
  std::function<void(Command command)> command;
  // TIMER_MAIN's tick.
  std::function<void()> timer;
  std::function<void(const PointerEvent& event)> pointer;
  // The computer keyboard while the window has it; `keyboardLost` when it
  // goes elsewhere (a menu, a dialog, another window), so that held keys are
  // let go.
  std::function<void(const KeyEvent& event)> key;
  std::function<void()> keyboardLost;
  // Whether a key that a menu item has as its shortcut goes to `key` now
  // instead of to the item.
  std::function<bool(Key key)> keyBeforeShortcut;
  // The menu asked for from the keyboard (the Menu key, Shift+F10), with
  // where the pointer is when it is over the window.
  std::function<void(std::optional<Point> pointer)> menuKey;
  // The instrument input: each message in order, on the main thread, and its
  // loss (every key and the pedal it held let go).
  std::function<void(MidiMessage message)> instrument;
  std::function<void()> instrumentLost;
  std::function<void(CloseReason reason)> close;
  // The desktop session is ending (the session manager asks before it ends
  // the program): false when the user chose to stay, which cancels the
  // session's end. `mayAsk` when the session lets the program ask the user.
  std::function<bool(bool mayAsk)> sessionEnding;
  // The main view's parts as they are now, for assistive technology; asked
  // only while some assistive technology listens.
  std::function<std::vector<ViewPart>()> viewParts;
  // Makes the toolbar, once the window has had its create and first size events.
  std::function<void()> createToolbar;
};
// The program made connects its calls; ended, it connects empty ones.
void connectShell(Shell shell);

// The command line's choices of the settings folder, read before the
// program is made: the folder --xdg-config means (empty when the
// environment gives none), and making a folder the settings folder (false,
// with why in `problem`, when it cannot be used).
struct SettingsFolderChoice {
  std::function<std::string()> xdgFolder;
  std::function<bool(const std::string& folder, std::string& problem)> use;
};

// TIMER_MAIN. Arming a running timer replaces its interval and restarts the
// count; a tick that arrives after disarming is harmless for the logic.
void armTimer(uint32_t intervalMs);
void disarmTimer();

// Gives the main window's client area a new fixed size (the grand staff's
// taller view); the toolbar stays over its top.
void setClientSize(int width, int height);

// Marks a rectangle of the client area for repainting from the back buffer.
void invalidate(const Rect& rect);

// Tells assistive technology that a part of the view (a VIEW_PART_* index)
// now shows something else: the game's next note, a question's result.
void viewPartChanged(int part);

// A short text (UTF-8) drawn for the back buffer: `ink` on `paper` in the
// dialogs' font, broken into lines at the width and cut at the height of
// the picture, which is `width` x `height`. The recording platform paints
// one ink pixel a character on the first row and logs the text.
Image drawTextPicture(const std::string& utf8Text, int width, int height, Pixel ink, Pixel paper);

// Tells assistive technology something it should say at once, whatever has
// the focus: the note that reached the game's judge line, a question's
// result. A screen reader speaks it as a notification.
void announce(const std::string& utf8Text);

// Copies `rect` of `source` to the same place in the window; only valid while
// a paint event is being handled (`painter` comes with that event).
void paintFromBuffer(Painter& painter, const Image& source, const Rect& rect);

// The toolbar. The platform keeps the state byte of each button (4 enabled,
// 5 checked, 16 greyed) and shows it; clicks on enabled buttons come back as
// command events.
struct ToolbarButtonSpec {
  int image;
  int commandId;
  uint8_t state;
};
void createToolbar(const ToolbarButtonSpec* buttons, int count);
uint8_t toolbarState(int commandId);
void setToolbarState(int commandId, uint8_t state);
// Names the toolbar's buttons for assistive technology in the interface's
// language now (by their tooltips' words), after the language changed.
void nameToolbarButtons();

// Modal dialogs built from the dialog templates of the resources. The platform
// calls `proc` with DialogEvent::Init once, then with DialogEvent::Command for
// every button press or cancel request (IDCANCEL for Escape and the close box)
// until the procedure calls endDialog. Timer ticks and paints go on meanwhile.
enum class DialogEvent { Init, Command };
using DialogHandle = void*;
using DialogProc = std::function<bool(DialogHandle, DialogEvent, int commandId)>;
int runModalDialog(const char* templateName, const DialogProc& proc);
void setDialogItemText(DialogHandle dialog, int itemId, const std::string& utf8Text);
void endDialog(DialogHandle dialog, int result);

// The right-click menu IDR_MENU_RBUTTON, its top-left at the client point; the
// chosen item arrives later as a command event, no choice sends nothing.
// `states`, when given, is asked for every item as the menu opens: greyed
// items cannot be chosen, and check and radio items show their mark.
struct MenuItemState {
  bool enabled = true;
  bool checked = false;
};
using MenuStateQuery = std::function<MenuItemState(int commandId)>;
void showPopupMenu(int clientX, int clientY, const MenuStateQuery& states = {});

// The record of progress: a modal dialog owned by the main window with one
// panel a series (a title, a chart the logic has drawn, a line of figures),
// or `emptyText` alone when there are no panels. Closes on OK or Escape.
struct ProgressPanel {
  std::string title;  // UTF-8, as every text below
  Image chart;
  std::string summary;
  // The dates of the chart's first and last points, under its ends; none
  // drawn when empty.
  std::string firstDate, lastDate;
  // A second picture under the chart (the weak-notes panels' map of the
  // notes); none when empty.
  Image map;
};
// The weak-notes panels, when there are any, stand in a row of their own
// under the others.
void showProgressDialog(const std::vector<ProgressPanel>& panels, const std::string& emptyText,
                        const std::vector<ProgressPanel>& weakNotes = {});

// The range of notes to practise: a modal dialog owned by the main window
// that offers the note names given, lowest first, for the span's lowest and
// highest note, starting at the positions given. The answer says whether the
// learner set a span (lowest below highest), took the span away, or cancelled.
enum class SpanAnswer { Cancelled, Set, Cleared };
struct SpanChoice {
  SpanAnswer answer = SpanAnswer::Cancelled;
  int lowest = 0, highest = 0;  // positions in the names
  bool blackKeys = false;       // ticked, where it is offered
};
// Under a key the names are the key's notes (F♯4 in D major) and the dialog
// says so: the span is of the key's notes, black keys among them. Where
// `blackKeysOffered`, a box (ticked as `blackKeys` says) lets the game draw
// every black key of the span, those outside the key too.
SpanChoice askNoteSpan(const std::vector<std::string>& noteNames, int lowest, int highest, bool keysNotes = false,
                       bool blackKeysOffered = false, bool blackKeys = false);

// The program's own help page, at its contents.
void showHelp();
// The help page's language: "ja" (the page it starts with) or "en"; the
// region and encoding of a locale's name are ignored ("en_GB.UTF-8" is "en"),
// and a language with no page of its own reads the English one. A help
// window already made shows the new page, and its title, at once.
void setHelpLanguage(const std::string& code);

// Runs `work` on a thread of its own, then `done` on the main thread from
// the event loop once `work` has ended; if the program ends first, `done`
// never runs and the thread ends with the process. The recording platform
// runs the two at once, in order.
void runOffMainThread(std::function<void()> work, std::function<void()> done);

// A modal message box owned by the main window, OK button only.
void messageBox(const char* text, const char* caption);

// A modal question owned by the main window, with Yes, No and Cancel
// buttons (Cancel what Escape and the close box give, and the default
// button unless another is named).
enum class Answer { Yes, No, Cancel };
Answer askYesNoCancel(const char* text, const char* caption, Answer defaultAnswer = Answer::Cancel);

// The window's title, UTF-8.
void setWindowTitle(const std::string& utf8Title);

// The desktop's file dialogs, modal and owned by the main window. `folder`
// is where they start; `filters` are the name filters offered, the first
// chosen ("MIDI (*.mid *.midi)"). The chosen path, or empty when cancelled;
// the save dialog also says which filter was chosen and asks before a file
// is replaced.
std::string chooseFileToOpen(const char* caption, const std::string& folder, const std::vector<std::string>& filters);
std::string chooseFileToSave(const char* caption, const std::string& folder, const std::vector<std::string>& filters,
                             int& chosenFilter);
// Where a file dialog starts when none was used before: the user's music
// folder, or their documents, or their home.
std::string defaultDocumentFolder();

// Raw deflate (as zip entries hold it): the compressed bytes, and the bytes
// they unpack to, at most `limit` of them; false on damaged data or more.
bool deflateRaw(const std::string& data, std::string& packed);
bool inflateRaw(const std::string& packed, size_t limit, std::string& data);
// The CRC-32 a zip entry carries (zlib's).
uint32_t crc32(const std::string& data);

// Ends the event loop with `exitCode` once the current event has been handled.
void postQuit(int exitCode);

// The exit path has saved the settings and the record: from now on nothing
// is left to lose, and an exit signal ends the process at once with
// `exitCode`, whatever the rest of the exit is waiting for.
void exitSaveDone(int exitCode);

// The compiled catalogue of `language` ("en") embedded in the program;
// empty when there is none.
std::string catalogueBytes(const std::string& language);

// Decodes a bitmap resource (resources/<name>.png) into the raster type.
// A missing resource gives an empty image.
const Image& loadBitmap(const char* resourceName);
// The same pixels with their colours in a palette, decoded once and kept in a
// quarter of the memory; empty when missing or of more than 256 colours.
const IndexedImage& loadIndexedBitmap(const char* resourceName);

// The MIDI port: the default output, one packed short message sent at once.
// `midiUsePrograms`, before the port opens, names every program that will be
// selected: the port makes them ready as it opens, so that selecting one
// never waits for its sounds to be read.
void midiUsePrograms(std::span<const uint8_t> programs);
void midiOpen();
void midiSend(uint32_t packedMessage);
void midiClose();

// Instrument input: a MIDI input port of the program's own, connected to the
// instruments present when it opens. Each message arrives later, in order, as
// the shell's `instrument` call on the main thread; none from before a close does.
// Opening again finds instruments plugged in since. With no MIDI system at
// all it says so once on standard error and the program runs on without.
// Neither waits for the MIDI system: a close is waited for a short deadline
// at most, and an input that does not answer is left behind.
void midiInputOpen();
void midiInputClose();

}  // namespace platform
