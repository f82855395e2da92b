#include "view/main_view.h"
// PLACEHOLDER: to be written.
void MainView::mouseMove(uint32_t, int, int) {}
void MainView::leftButtonDown(int, int) {}
void MainView::leftButtonUp(int, int) {}
