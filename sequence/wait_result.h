// The result of a practice that waited for the right key: how many notes,
// how many right at the first try, the median and the slowest time a note
// took. A modal dialog that closes only on OK; it takes the keyboard, so the
// caller lets the keys go first.
#pragma once

#include <string>

#include "base/waited_notes.h"

void runWaitResultDialog(const WaitSummary& summary);
// "2.4秒": a time in seconds to a tenth, in the interface's language.
std::string secondsText(int32_t ms);
