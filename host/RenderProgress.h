#pragma once

#include <chrono>
#include <cstddef>

namespace velmo::host
{
// The progress line of a long render on stderr: percentage and real-time factor, shown only
// when stderr is a terminal and the render has taken more than about a second, and cleared
// again. Calling thread only.
class RenderProgress
{
public:
  // totalFrames 0: the length is not known, the line shows the seconds done instead.
  RenderProgress(std::size_t totalFrames, int sampleRate);
  ~RenderProgress() { Clear(); }
  RenderProgress(const RenderProgress&) = delete;
  RenderProgress& operator=(const RenderProgress&) = delete;

  void Update(std::size_t framesDone);
  // Removes the line, if one is shown, so that other output starts on a clean line.
  void Clear();

private:
  using Clock = std::chrono::steady_clock;

  bool mEnabled = false;
  bool mShown = false;
  std::size_t mTotalFrames = 0;
  int mSampleRate = 0;
  Clock::time_point mStart;
  Clock::time_point mLastShown;
};
} // namespace velmo::host
