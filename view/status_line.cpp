#include "view/main_view.h"
// PLACEHOLDER: to be written.
void MainView::drawStatusLine() {}
StatusText composeStatusText() { return {}; }
Pixel statusColour(int32_t) { return 0; }
