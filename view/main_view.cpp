#include "view/main_view.h"
#include "platform/platform.h"
// PLACEHOLDER: to be written.
MainView::~MainView() {}
void ViewLayout::assign() {}
void MainView::layout() {}
void MainView::paint(void* context, const Rect& invalid) { platform::paintFromBuffer(context, backBuffer, invalid); }
void MainView::invalidate(int left, int top, int right, int bottom) { platform::invalidate({left, top, right, bottom}); }
