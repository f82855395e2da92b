#include "view/main_view.h"
// PLACEHOLDER: to be written.
void MainView::drawRoller(bool, bool) {}
void MainView::drawVolumeSlider(int32_t) {}
void MainView::showKey(uint8_t, bool) {}
void MainView::resetKeyboard() {}
