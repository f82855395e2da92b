#include "view/main_view.h"
// PLACEHOLDER: to be written.
uint8_t hitKeyboard(const ViewLayout&, int32_t, int, int) { return 0; }
StaffHit snapToStaff(const ViewLayout&, int32_t, int, int) { return {}; }
Point notePosition(const ViewLayout&, const NoteEvent&) { return {}; }
