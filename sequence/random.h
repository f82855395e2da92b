// The process-wide random generator, with the C library's rand contract
// computed by the program itself so that every platform draws the same values:
// state = state * 214013 + 2531011 (mod 2^32), a draw is bits 16..30.
#pragma once

#include <cstdint>

constexpr int32_t RANDOM_MAX = 32767;

void seedRandom(uint32_t seed);
int32_t drawRandom();  // 0..32767
