#include "platform/heap.h"

#include <malloc.h>

namespace platform {

namespace {

constexpr int LARGE_BLOCK_BYTES = 128 * 1024;

}  // namespace

// Setting the threshold at all keeps the allocator from moving it.
void giveBackLargeBlocks() { mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES); }

}  // namespace platform
