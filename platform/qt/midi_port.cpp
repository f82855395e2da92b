#include "platform/platform.h"
// PLACEHOLDER: to be written.
namespace platform {
void midiOpen() {}
void midiSend(uint32_t) {}
void midiClose() {}
}  // namespace platform
