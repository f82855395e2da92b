// Large blocks the program frees go back to the system at once, whatever was
// freed before them.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "platform/heap.h"

// AddressSanitizer's allocator stands in for the C library's: GCC says so
// with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_IS_THE_SANITIZERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_IS_THE_SANITIZERS 1
#endif
#endif

namespace {

// Blocks mapped for themselves, held now.
size_t mappedBlocks() { return mallinfo2().hblks; }

// Allocated, written and freed: the allocator sees it used.
void useAndFree(size_t bytes) {
  void* block = std::malloc(bytes);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, bytes);
  std::free(block);
}

TEST(Heap, BlocksOverTheThresholdAreMappedEvenAfterALargerOneWasFreed) {
#if defined(HEAP_IS_THE_SANITIZERS)
  GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's";
#endif
  platform::giveBackLargeBlocks();
  // Left to itself the allocator would now keep blocks up to 4 MiB in the heap.
  useAndFree(4 << 20);
  for (const size_t bytes : {size_t(128 << 10), size_t(374 << 10), size_t(3 << 20)}) {
    const size_t before = mappedBlocks();
    void* block = std::malloc(bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mappedBlocks(), before + 1) << bytes << " bytes came from the heap";
    std::free(block);
    EXPECT_EQ(mappedBlocks(), before) << bytes << " bytes were not given back";
  }
  // Small blocks still come from the heap.
  const size_t before = mappedBlocks();
  void* small = std::malloc(64 << 10);
  EXPECT_EQ(mappedBlocks(), before);
  std::free(small);
}

}  // namespace
