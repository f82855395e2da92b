// What the sound engine's files share about FluidSynth's handles and the
// sound they make.
#pragma once

#include <fluidsynth.h>

#include <memory>

namespace platform {

struct SettingsDeleter {
  void operator()(fluid_settings_t* p) const { delete_fluid_settings(p); }
};

// Below this the synthesiser's output is silence (-120 dBFS, far under the
// quietest sound a 16-bit output can carry).
inline constexpr float QUIET = 1e-6f;

// Closes a driver of FluidSynth's, except a JACK client whose server has
// died: that one is let go, not closed, for closing it can crash inside
// libjack.
template <class Handle, class Deleter>
void closeDriverUnlessServerDied(std::unique_ptr<Handle, Deleter>& driver, bool jackServerDied) {
  if (jackServerDied)
    (void)driver.release();
  else
    driver.reset();
}

}  // namespace platform
