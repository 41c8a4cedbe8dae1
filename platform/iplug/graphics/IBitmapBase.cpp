/*
 * Picks and draws the bitmap frame that matches a control's normalised value.
 */
#include "IBitmapBase.h"

#include "IGraphics.h"

#include <algorithm>

namespace iplug::igraphics
{
int IBitmapBase::GetFrameForValue(double value) const
{
  const int n = mBitmap.N();
  if (n < 2) return 1;
  // With 5 frames, a value of 0.6 gives 2.9, which truncates to 2, plus 1: frame 3.
  return std::clamp(static_cast<int>(value * (n - 1) + 0.5) + 1, 1, n);
}

void IBitmapBase::DrawBitmapFrame(IGraphics& g, const IRECT& bounds, double value) const
{
  if (!mBitmap.IsValid()) return;
  const IRECT frame =
      bounds.GetCentredInside(static_cast<float>(mBitmap.FW()), static_cast<float>(mBitmap.FH()));
  g.DrawBitmap(mBitmap, frame, GetFrameForValue(value));
}
} // namespace iplug::igraphics
