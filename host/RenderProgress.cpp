/*
 * Draws a single self-overwriting progress line on stderr, throttled by time, and erases it on
 * Clear.
 */
#include "host/RenderProgress.h"

#include <cstdio>
#include <unistd.h>

namespace velmo::host
{
namespace
{
constexpr std::chrono::milliseconds kQuietStart{1000};
constexpr std::chrono::milliseconds kRefresh{200};
} // namespace

RenderProgress::RenderProgress(std::size_t totalFrames, int sampleRate)
    : mEnabled(isatty(STDERR_FILENO) == 1), mTotalFrames(totalFrames), mSampleRate(sampleRate),
      mStart(Clock::now()), mLastShown(mStart)
{
}

void RenderProgress::Update(std::size_t framesDone)
{
  if (!mEnabled) return;
  const Clock::time_point now = Clock::now();
  // Nothing is shown for the first second, then at most one redraw every 200 ms.
  if (now - mStart < kQuietStart || now - mLastShown < kRefresh) return;
  mLastShown = now;
  const double elapsed = std::chrono::duration<double>(now - mStart).count();
  const double seconds = static_cast<double>(framesDone) / mSampleRate;
  // Audio time done over wall time: 96000 frames at 48000 Hz after 0.5 s is 2 s of audio, shown as
  // 4.0x.
  const double factor = seconds / elapsed;
  // \r returns to the start of the line and ESC [K erases what a previous, longer text left; the
  // percentage is truncated.
  if (mTotalFrames > 0)
    std::fprintf(stderr, "\rrendering: %3d%% (%.1fx real time)\033[K",
                 static_cast<int>(100.0 * static_cast<double>(framesDone) /
                                  static_cast<double>(mTotalFrames)),
                 factor);
  else
    std::fprintf(stderr, "\rrendering: %.1f s (%.1fx real time)\033[K", seconds, factor);
  std::fflush(stderr);
  mShown = true;
}

void RenderProgress::Clear()
{
  if (!mShown) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  mShown = false;
}
} // namespace velmo::host
