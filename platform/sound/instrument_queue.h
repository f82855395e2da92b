// The instrument's messages on their way from the MIDI driver's thread to
// the main thread: a ring of fixed size, one writer and one reader, neither
// of which ever waits for the other or allocates. The driver's thread may be
// JACK's real-time process thread, where a lock or an allocation can make
// every client of the server drop out.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform {

template <size_t Capacity>
class SingleWriterRing {
  static_assert((Capacity & (Capacity - 1)) == 0, "a power of two, so that the indices wrap cleanly");

 public:
  // False when the ring is full: the item is dropped.
  bool push(uint64_t item) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
    slots_[tail & (Capacity - 1)] = item;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }
  bool pop(uint64_t& item) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    item = slots_[head & (Capacity - 1)];
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<uint64_t, Capacity> slots_{};
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace platform
