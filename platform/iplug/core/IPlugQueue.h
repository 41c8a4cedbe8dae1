/*
 * Passes values between threads through a ring of cells whose sequence numbers say whose turn each
 * cell is. Producers claim positions by advancing mEnqueue, and consumers claim them by advancing
 * mDequeue. The counters only grow, and the power-of-two capacity lets a mask pick the cell.
 */
#pragma once

#include <atomic>
#include <cstddef>

namespace iplug
{
// A bounded lock-free queue of fixed capacity for values handed between threads: any number of
// producers and consumers, no allocation after construction. Push fails when it is full.
template <class T, size_t Capacity> class IPlugQueue
{
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0,
                "capacity must be a power of two");

public:
  IPlugQueue()
  {
    for (size_t i = 0; i < Capacity; ++i)
      mCells[i].sequence.store(i, std::memory_order_relaxed);
  }
  IPlugQueue(const IPlugQueue&) = delete;
  IPlugQueue& operator=(const IPlugQueue&) = delete;

  bool Push(const T& value)
  {
    size_t pos = mEnqueue.load(std::memory_order_relaxed);
    for (;;)
    {
      Cell& cell = mCells[pos & (Capacity - 1)];
      const size_t seq = cell.sequence.load(std::memory_order_acquire);
      // With Capacity 4, cell 1 starts at 1: a push at 1 sets it to 2, and the pop at 1 sets it to
      // 5, which frees it for the push at 5. A smaller sequence means the cell is still unread
      // (full); a larger one means another producer took this position.
      const auto diff = static_cast<std::ptrdiff_t>(seq) - static_cast<std::ptrdiff_t>(pos);
      if (diff == 0)
      {
        if (mEnqueue.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed))
        {
          cell.value = value;
          // The release store, read with acquire by Pop, makes the value visible before the cell
          // counts as filled.
          cell.sequence.store(pos + 1, std::memory_order_release);
          return true;
        }
      }
      else if (diff < 0)
        return false; // full
      else
        pos = mEnqueue.load(std::memory_order_relaxed);
    }
  }

  bool Pop(T& value)
  {
    size_t pos = mDequeue.load(std::memory_order_relaxed);
    for (;;)
    {
      Cell& cell = mCells[pos & (Capacity - 1)];
      const size_t seq = cell.sequence.load(std::memory_order_acquire);
      const auto diff = static_cast<std::ptrdiff_t>(seq) - static_cast<std::ptrdiff_t>(pos + 1);
      if (diff == 0)
      {
        if (mDequeue.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed))
        {
          value = cell.value;
          cell.sequence.store(pos + Capacity, std::memory_order_release);
          return true;
        }
      }
      else if (diff < 0)
        return false; // empty
      else
        pos = mDequeue.load(std::memory_order_relaxed);
    }
  }

private:
  struct Cell
  {
    std::atomic<size_t> sequence;
    T value;
  };

  Cell mCells[Capacity];
  alignas(64) std::atomic<size_t> mEnqueue{0};
  alignas(64) std::atomic<size_t> mDequeue{0};
};
} // namespace iplug
