#include "view/main_view.h"
// PLACEHOLDER: to be written.
void MainView::redrawStaff() {}
void MainView::drawStaffBackground() {}
void MainView::drawNoteGlyph(int, int, uint8_t, uint8_t) {}
void MainView::drawLedgerLines(int, int) {}
void MainView::showGhostNote(int, int) {}
void MainView::hideGhostNote() {}
void MainView::placeRecordCursor(int32_t, int32_t) {}
