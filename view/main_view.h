// The main view: back buffer, staff, status line, roller, volume slider,
// keyboard, and the pointer's handling over them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/clef.h"
#include "base/key_signature.h"
#include "base/raster.h"
#include "base/window_events.h"
#include "sequence/accidental_signs.h"
#include "sequence/note_sequence.h"
#include "view/key_names.h"
#include "view/staff_mapping.h"
#include "view/view_layout.h"

class MidiOut;

enum DragState : int32_t { None = 0, RollerUp = 30, RollerDown = 31, VolumeKnob = 32, GhostNote = 33 };

// Result of snapToStaff: the snapped point and the note a click would write.
struct StaffHit {
  bool hit = false;
  int x = 0, y = 0;
  NoteEvent note;
};

// MIDI note under a keyboard point; 0 for no hit. In Record mode only the
// keys the clef's staves can write answer.
uint8_t hitKeyboard(const ViewLayout& layout, Mode mode, int x, int y, int32_t clef = TrebleClef,
                    int32_t key = NO_KEY);
// Whether Record mode takes this key: a white key with a row on the staff;
// with a key signature chosen, a black key whose spelling has one too.
bool recordModeAnswers(uint8_t note, int32_t clef = TrebleClef, int32_t key = NO_KEY);
StaffHit snapToStaff(const ViewLayout& layout, NoteLength noteLength, int x, int y, int32_t clef = TrebleClef);
// The head of a note on the clef's staves: on the grand staff on the staff
// the note stands on.
Point notePosition(const ViewLayout& layout, const NoteEvent& note, int32_t clef = TrebleClef);

// Where the staff cursor stands: a time on the grid of the chosen length, a
// white key's row (an index into WHITE_KEY_NOTES) on one of the clef's staves.
struct StaffCursorPlace {
  int32_t time = 0;
  int32_t whiteIndex = 0;
  uint8_t staff = UpperStaff;
  bool operator==(const StaffCursorPlace&) const = default;
};
// The place `steps` white keys higher (lower when negative), held to the
// clef's writable rows; on the grand staff it goes on across middle C.
StaffCursorPlace cursorRowStepped(int32_t clef, StaffCursorPlace place, int steps);
// The row nearest to the place's whose note is called `letter` (A to G),
// among the clef's writable rows.
StaffCursorPlace cursorOnLetter(int32_t clef, StaffCursorPlace place, char letter);

// Where a key of the keyboard lies (a black key's part above the white ones).
Rect keyPlace(const ViewLayout& layout, uint8_t note);

constexpr Pixel BACKGROUND_COLOUR = rgb(127, 0, 0);
// The question's notes shown beside a wrong answer.
constexpr Pixel ANSWER_COLOUR = rgb(0, 128, 0);
constexpr Pixel WRONG_NOTE_COLOUR = rgb(192, 0, 0);
// The keys of the note a practice waits for, lit as a hint.
constexpr Pixel HINT_KEY_COLOUR = rgb(0, 160, 0);

// What the view draws of the program's state, and the two settings its roller
// steps (each corrected into its range): filled in by the object above.
namespace platform {
class Painter;
struct ViewPart;
}

struct ShownState {
  std::function<Mode()> mode;
  std::function<Phase()> phase;
  std::function<NoteLength()> noteLength;
  std::function<int32_t()> hearingLevel;
  std::function<int32_t()> instrumentIndex;
  std::function<int32_t()> score;
  std::function<void(int32_t index)> setInstrument;
  std::function<void(int32_t level)> setHearingLevel;
  std::function<int32_t()> clef;  // a Clef; without it the treble clef
  // The key signature chosen (fifths, or NO_KEY); without it no key.
  std::function<int32_t()> key;
};

// Where the keys the pointer plays go: the program's one path for key
// presses, connected by the shell, so that the view keeps only the pointer's
// gestures.
struct PointerKeys {
  std::function<bool(uint8_t note)> press;  // a press on a key, with its meaning in the mode
  std::function<void(uint8_t note)> slide;  // the pointer slid onto a key: it only sounds
  std::function<bool()> release;            // the mouse's key let go; false if none sounded
};

// The status line's 32 characters (NUL ends the text).
struct StatusText {
  char chars[32];
};

class MainView {
 public:
  // The staff shows `notes`; the volume slider sets the volume of `sound`.
  MainView(ShownState program, PointerKeys pointerKeys, NoteSequence& notes, MidiOut& sound);
  ~MainView();
  MainView(const MainView&) = delete;
  MainView& operator=(const MainView&) = delete;

  // What the view holds, as its drawing and the pointer left it.
  const ViewLayout& layout() const { return layout_; }
  const Image& backBuffer() const { return backBuffer_; }
  bool made() const { return made_; }
  const Image& noteSprites() const { return noteSprites_; }
  const Image& restoreStrip() const { return restoreStrip_; }
  int32_t dragState() const { return dragState_; }
  int32_t knobTop() const { return knobTop_; }
  int32_t ghostX() const { return ghostX_; }
  int32_t ghostY() const { return ghostY_; }
  bool ghostShown() const { return ghostShown_; }
  // Where Record mode writes the next note (a time; the staff's end when full).
  int32_t recordCursor() const { return recordCursor_; }
  // The key the pointer holds down, or the last it held (0 for none).
  uint8_t lastKey() const { return lastKey_; }
  // Learning aids: the names on the white keys, and whether the staff shows
  // the hearing question's notes beside the learner's (after a wrong answer).
  int32_t noteNames() const { return noteNames_; }
  SolfegeScript solfegeScript() const { return solfegeScript_; }
  bool answerIsShown() const { return answerShown; }
  // What the band under the staff says of the shown answer: why a note that
  // sounds right is written wrong; empty while it says nothing.
  const std::string& shownSpellingReason() const { return spellingReasonShown; }
  // The answer and the marks of the learner's wrong notes taken off the
  // staff, or the wrong notes marked beside the answer; both show from the
  // next redraw on.
  void forgetAnswer();
  void markWrongNotes();
  // The marks of a practice that waits for the right key: the cursor at the
  // staff's note or chord waited for (a time, -1 for none); the wrong key
  // last struck (0 for none), in red on its key and on the staff beside the
  // note waited for; the keys of that note, lit as a hint.
  int32_t waitCursorTime() const { return waitCursor; }
  uint8_t wrongKeyMarked() const { return wrongKey; }
  bool keyHinted(uint8_t note) const { return note < hintedKeys.size() && hintedKeys[note]; }

  // Layout, back buffer and paint. The grand staff needs a taller staff
  // area: a change to or from it lays the view out again, everything under
  // the staff moved down or back up, and the window takes the new size.
  void layOut();
  void clefChanged();
  int32_t clef() const;
  // The key signature shown: the staff makes room for it after the clef,
  // the notes move right as far as it needs, and the staff is redrawn.
  void keyChanged();
  int32_t key() const;
  void paint(platform::Painter& painter, const Rect& invalid);

  // Staff.
  void redrawStaff();
  void drawStaffBackground();
  void drawNoteGlyph(int x, int y, uint8_t pitch, uint8_t length);
  void drawLedgerLines(int x, int y);
  // Ledger lines of a staff `staffOffset` below the treble staff's place.
  void drawLedgerLines(int x, int y, int staffOffset);
  void showGhostNote(int x, int y);
  void hideGhostNote();
  void placeRecordCursor(int32_t base, int32_t advance);
  // Shows or takes away the question's notes on the staff, redrawing it.
  void showAnswer(bool shown);
  bool answerHas(const NoteEvent& note) const;
  // The practice's marks, each redrawn where it shows.
  void placeWaitCursor(int32_t time);
  void markWrongKey(uint8_t note);
  void showHintKeys(const std::vector<uint8_t>& keys);
  void clearWaitMarks();
  const Image& wrongNoteSprites();

  // The view's parts in words, for assistive technology.
  std::vector<platform::ViewPart> describeParts() const;

  // Status line: the text for the current state, drawn.
  StatusText composeStatusText() const;
  void drawStatusLine();

  // Roller, volume slider and keys.
  void drawRoller(bool upPressed, bool downPressed);
  void drawVolumeSlider(int32_t knobTopY);
  void showKey(uint8_t note, bool pressed);
  void resetKeyboard();
  // A NoteNames value; anything else is refused. Redraws the keyboard.
  bool setNoteNames(int32_t style);
  // How the solfege style writes its names; redraws the keyboard when it shows them.
  void setSolfegeScript(SolfegeScript script);

  // What a click on the roller's upper (+1) or lower (-1) half does: the
  // next instrument or level; and the volume moved by `step` of its 0..100.
  void stepRoller(int step);
  void stepVolume(int step);

  // The staff cursor, the ghost note moved by the keyboard: shown in the
  // modes where the pointer writes, it writes, erases and names notes where
  // it stands. Each call redraws what it changes; one made where the cursor
  // cannot be shown does nothing.
  bool staffCursorMayShow() const;
  bool staffCursorShown() const { return cursorShown; }
  // Where it stands on the grid of the length chosen now.
  StaffCursorPlace staffCursorPlace() const;
  uint8_t staffCursorPitch() const;
  // Shows the cursor; shown, moves it `slots` slots right (left when
  // negative) and `steps` rows up (down), held to the staff's ends.
  void moveStaffCursor(int slots, int steps);
  void hideStaffCursor();
  // What a click where the cursor stands does (a note of the chosen length
  // written, or erased with the eraser); a note written moves the cursor on.
  void clickAtStaffCursor();
  void eraseAtStaffCursor();
  // The note called `letter` nearest the cursor, written as by a click there.
  void writeNoteNamed(char letter);

  // The pointer.
  void mouseMove(bool leftHeld, int x, int y);
  void leftButtonDown(int x, int y);
  void leftButtonUp(int x, int y);

 private:
  // Tests place a case's starting marks directly (the record cursor, the ghost).
  friend class ForcedView;

  ViewLayout layout_;
  Image backBuffer_;
  bool made_ = false;
  Pixel backgroundColour = BACKGROUND_COLOUR;
  Image noteSprites_;
  Image restoreStrip_;
  int32_t dragState_ = None;
  int32_t knobTop_ = 0;
  int32_t knobGrabOffset_ = 0;
  int32_t ghostX_ = 0, ghostY_ = 0;
  bool ghostShown_ = false;
  int32_t recordCursor_ = 0;
  uint8_t lastKey_ = 0;
  PointerKeys pointerKeys;
  // What the view reads and changes of the objects around it.
  ShownState program;
  NoteSequence& notes;
  MidiOut& sound;
  int32_t noteNames_ = NoNames;
  SolfegeScript solfegeScript_ = SolfegeScript::Katakana;
  Image wrongSprites;
  Image answerSprites;  // the note glyphs in the answer's colour
  // IDB_ACCIDENTAL, loaded when a sign is first drawn, and in the answer's
  // and the wrong notes' colours.
  Image signSprites;
  Image answerSignSprites;
  Image wrongSignSprites;

  int32_t waitCursor = -1;
  uint8_t wrongKey = 0;
  std::array<bool, 128> hintedKeys{};
  bool answerShown = false;
  // The staff cursor: where it stands, whether it is shown, and whether it
  // has been placed yet (by a key or the pointer over the staff).
  StaffCursorPlace cursor;
  bool cursorShown = false;
  bool cursorPlaced = false;
  // The pointer's last point: a move to the same point (a window's
  // synthetic one) is not the pointer taking the staff from the cursor.
  Point pointerAt{-1, -1};
  // Beside the answer, the learner's notes that differ from it are drawn in
  // red, while the set waits on a wrong answer.
  bool wrongNotesMarked = false;
  std::string spellingReasonShown;
  void drawSpellingReason();

  // What assistive technology was last told unasked, so that each note that
  // reaches the game's judge line and each question's result is told once.
  struct Announced {
    std::optional<Mode> mode;  // none before the first redraw
    Phase phase = Phase::Ready;
    int32_t position = -1;
  };
  Announced announced;

  // Tells assistive technology the game's new note at the judge line or the
  // question's result, when the view now shows one it has not told.
  void announceChanges();
  void invalidate(int left, int top, int right, int bottom);
  // IDB_KEYBOARD copied whole into the keyboard rectangle, not invalidated.
  void drawReleasedKeyboard();
  // The names of the white keys, clipped to the strip a drawing step copied;
  // `pressedWhiteKey` (0..35, -1 for none) is drawn sunk.
  void drawKeyNames(const Rect& strip, int pressedWhiteKey);
  // Under a key signature, the black keys' names as the key spells them.
  void drawBlackKeyNames(const Rect& strip);
  void drawAnswerNotes();
  void drawWrongKeyOnStaff();
  // The ghost note's column saved and `note` drawn over it at (x, y).
  void drawGhost(int x, int y, const NoteEvent& note, const Image& sprites);
  void drawStaffCursor();
  Point staffCursorPoint() const;
  void placeStaffCursorAtStart();
  // A click on the staff at (x, y), as the pointer makes it: true when the
  // notes changed.
  bool clickStaff(int x, int y);
  // The pointer over the staff takes the cursor's place and, moved, its mark.
  void pointerOverStaff(int x, int y);
  // A key's mark over its picture: red when it was the wrong one, else lit
  // as a hint; nothing for the other keys.
  void drawKeyMark(uint8_t note);
  // The staff pictures with their clefs; on the grand staff the brace and the
  // bar lines through both staves.
  void drawStaffPictures();
  // A note's glyph and ledger lines on the staff it stands on.
  void drawNote(int x, int y, const NoteEvent& note, const Image& sprites);
  // The key signature after each staff's clef, and, once signs are in play,
  // the bar lines that end their hold.
  void drawKeySignature();
  void drawBarLines();
  // The signs before the heads of `notes` (heads `shiftX` right of their
  // times), each in its colour, a chord's signs in columns that keep them apart.
  void drawSigns(const NoteEvent* notes, size_t count, int shiftX, const std::vector<Pixel>& colours);
  const Image& signSpritesIn(Pixel colour);
  // Makes the layout of the current clef and key.
  void assignLayout();
  // Makes the back buffer for the current layout and draws every part.
  void makeBackBuffer();

  // The pointer's gestures: a key pressed, the held key let go (false if
  // none sounded), a roller press released (the step happens only inside
  // the pressed half).
  void pressKeyAt(int x, int y);
  bool releasePointerKey();
  void finishRollerPress(bool inside, int step);
};

Pixel statusColour(Mode mode);

// How far the notes stand right of their usual place to leave the key
// signature room: 0 with no signature.
int keySignatureShift(int32_t key);
