/*
 * Fills a modal dialog with the figures of one practice when it opens, then leaves it standing
 * until OK ends it; the summary is captured by value, so the callback reads its own copy.
 */
#include "sequence/wait_result.h"

#include "base/translation.h"
#include "base/window_events.h"
#include "platform/platform.h"

namespace {

constexpr int NOTES_BOX = 1030;
constexpr int FIRST_TRY_BOX = 1031;
constexpr int MEDIAN_BOX = 1032;
constexpr int SLOWEST_BOX = 1033;

bool waitResultProc(const WaitSummary& summary, platform::DialogHandle dialog, platform::DialogEvent event,
                    int commandId) {
  if (event == platform::DialogEvent::Init) {
    platform::setDialogItemText(dialog, NOTES_BOX, std::to_string(summary.notes));
    platform::setDialogItemText(dialog, FIRST_TRY_BOX, std::to_string(summary.rightFirstTime));
    // Without notes there is no time to tell, so a dash stands where "0.0" would pass for a
    // measured one.
    platform::setDialogItemText(dialog, MEDIAN_BOX, summary.notes > 0 ? secondsText(summary.medianMs) : "-");
    platform::setDialogItemText(dialog, SLOWEST_BOX, summary.notes > 0 ? secondsText(summary.slowestMs) : "-");
    return true;
  }
  if ((commandId & 0xFFFF) != IDOK) return false;  // only OK closes the result
  platform::endDialog(dialog, IDOK);
  return true;
}

}  // namespace

std::string secondsText(int32_t ms) {
  // Adding half a tenth before the whole-number division rounds to the nearest: 2350 ms gives 24
  // tenths, "2.4", and 2349 gives 23.
  const int32_t tenths = (ms + 50) / 100;
  return filledIn(translated("%1秒"), {std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)});
}

void runWaitResultDialog(const WaitSummary& summary) {
  platform::runModalDialog("IDD_WAIT_RESULT",
                           [summary](platform::DialogHandle dialog, platform::DialogEvent event, int commandId) {
                             return waitResultProc(summary, dialog, event, commandId);
                           });
}
