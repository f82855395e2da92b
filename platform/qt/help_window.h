// The help window: the program's own help page, resources/help.html.
#pragma once

#include <QTextBrowser>

namespace platform {

// The help window, or null while it has not been opened.
QTextBrowser* helpWindow();

}  // namespace platform
