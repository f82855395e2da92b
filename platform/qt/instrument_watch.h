// The instrument input's wake-up watched by the event loop: queued messages
// reach the routing function on the main thread.
#pragma once

namespace platform {

// Sets up, on the main thread of a running application, the watch on the
// input's descriptor; midiInputOpen does it too. Idempotent.
void watchInstrumentQueue();

}  // namespace platform
