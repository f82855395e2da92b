// The connection to the display lost under the running program. Qt ends the
// process on its own then: with exit() on X11, which the atexit hook of the
// application catches, and with _exit() on Wayland, which nothing catches.
#pragma once

namespace platform {

// From now on, when Qt's Wayland plugin says that its compositor is gone,
// `onLoss` runs before the plugin ends the process, on the main thread (the
// thread that noticed waits for it a bounded time). `onLoss` is expected to
// save and to end the process itself.
void watchWaylandLoss(void (*onLoss)());

}  // namespace platform
