// How much longer than the normal build a timed test may take: the
// sanitizers' build runs several times slower, and VELANTI_TIME_SCALE sets
// another factor for a slower machine.
#pragma once

#include <cstdlib>

namespace test_support {

inline double timeScale() {
  if (const char* scale = std::getenv("VELANTI_TIME_SCALE"))
    if (const double factor = std::atof(scale); factor > 0) return factor;
#ifdef VELANTI_SANITIZED
  return 10;
#else
  return 1;
#endif
}

// Whether memory figures are the program's own: not under AddressSanitizer,
// whose quarantine keeps every freed block for a while.
constexpr bool memoryIsMeasurable() {
#ifdef VELANTI_SANITIZED
  return false;
#else
  return true;
#endif
}

}  // namespace test_support
