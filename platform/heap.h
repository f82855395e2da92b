// How the C library's allocator keeps the memory the program frees.
#pragma once

namespace platform {

// Blocks of 128 KiB and more (decoded bitmaps, images, a file's text, a
// preset's samples) are mapped for themselves and given back to the system
// when freed. Left to itself the allocator raises that threshold to the
// largest block freed so far, and the blocks freed while the window is made
// (a bitmap's decoded copies) then stay resident as free space in the heap.
// Called first thing, before any thread starts.
void giveBackLargeBlocks();

}  // namespace platform
