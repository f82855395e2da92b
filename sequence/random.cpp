/*
 * Each draw steps one shared state, so equal seeds replay equal draws.
 */
#include "sequence/random.h"

namespace {
uint32_t randomState = 1;
}

void seedRandom(uint32_t seed) { randomState = seed; }

int32_t drawRandom() {
  randomState = randomState * 214013u + 2531011u;
  return int32_t((randomState >> 16) & 0x7FFFu);
}
