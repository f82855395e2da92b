// Every bitmap the program draws, each drawn to its pixel layout.
#pragma once

#include <QImage>

#include "canvas.h"

namespace art {

QImage drawStaff();        // IDB_STUFF
QImage drawClef();         // IDB_CLEF_G
QImage drawBassClef();     // IDB_CLEF_F
QImage drawBrace();        // IDB_BRACE, the grand staff's
QImage drawNoteCells();    // IDB_NOTE
QImage drawGuideLine();    // IDB_BLUELINE
QImage drawCursorLine();   // IDB_REDLINE
QImage drawKeyboard();     // IDB_KEYBOARD
QImage drawKeyboardBlackPressed();  // IDB_KEYBOARD_B
QImage drawKeyboardWhitePressed();  // IDB_KEYBOARD_W
QImage drawRoller(QRgb body);       // IDB_ROLL1 (yellow), IDB_ROLL2 (green)
QImage drawVolumeTrack();  // IDB_VOLUME
QImage drawVolumeKnob();   // IDB_KNOB
QImage drawFont();         // IDB_DISP_TABLE
QImage drawToolbar();      // IDB_TOOLBAR
QImage drawIcon();         // IDI_KEYBOARD, 32 x 32
QImage drawIcon(int size); // the same picture drawn at size x size
QImage drawDesktopIcon(int size);  // drawIcon(size) with a see-through ground, for the desktop
QImage drawKeyNames();     // IDB_KEY_NAMES
QImage drawLatinSolfegeNames();  // IDB_KEY_NAMES_LATIN
QImage drawAccidentals();  // IDB_ACCIDENTAL: sharp, flat, natural
QImage drawBlackKeyNames();  // IDB_BLACK_KEY_NAMES

// The 12 x 9 note heads, shared by the note glyphs and the toolbar.
enum class HeadKind { Whole, Open, Filled };
Mask noteHead(HeadKind kind);

}  // namespace art
