#pragma once

#include "IBitmap.h"
#include "IRECT.h"

namespace iplug
{
namespace igraphics
{
class IGraphics;

// What the bitmap controls share: the bitmap and the choice of its frame for a value.
class IBitmapBase
{
public:
  explicit IBitmapBase(const IBitmap& bitmap) : mBitmap(bitmap) {}

  const IBitmap& GetBitmap() const { return mBitmap; }

  // 1-based frame for a normalised value: the first for a single frame, else the nearest of N.
  int GetFrameForValue(double value) const;

  // The frame for the value, centred in the bounds.
  void DrawBitmapFrame(IGraphics& g, const IRECT& bounds, double value) const;

  // Bounds of the frame size at x, y.
  IRECT FrameBoundsAt(float x, float y) const
  {
    return IRECT::MakeXYWH(x, y, static_cast<float>(mBitmap.FW()),
                           static_cast<float>(mBitmap.FH()));
  }

protected:
  IBitmap mBitmap;
};
} // namespace igraphics
} // namespace iplug
