// The band between the staff and the status line says, under a wrong
// answer shown with the question's notes, why a note that sounds right is
// written wrong (A sharp where F major writes B flat). The band is drawn
// only while it says something: otherwise the view is as it always was.
#include "platform/platform.h"
#include "sequence/spelling_reason.h"
#include "view/main_view.h"

namespace {

constexpr Pixel REASON_INK = rgb(255, 255, 255);
constexpr int REASON_MARGIN = 4;

}  // namespace

void MainView::drawSpellingReason() {
  std::string reason;
  if (answerShown && program.mode() == Mode::Hearing)
    reason = spellingReason(notes.questionNotes.data(), size_t(notes.questionCount), notes.userNotes.data(),
                            size_t(notes.userCount()), key());
  if (reason == spellingReasonShown) return;
  spellingReasonShown = reason;
  const ViewLayout& l = layout_;
  const Rect band{l.staffLeft, l.staffBottom, l.staffRight, l.statusTop};
  fillRect(backBuffer_, band, backgroundColour);
  if (!reason.empty()) {
    const Image text = platform::drawTextPicture(reason, band.width() - 2 * REASON_MARGIN,
                                                 band.height() - 2 * REASON_MARGIN / 2, REASON_INK, backgroundColour);
    copyBlock(backBuffer_, band.left + REASON_MARGIN, band.top + REASON_MARGIN / 2, text.width, text.height, text, 0, 0);
  }
  invalidate(band.left, band.top, band.right, band.bottom);
}
