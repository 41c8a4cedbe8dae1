#pragma once

#include "IBitmapBase.h"
#include "IControl.h"

namespace iplug
{
namespace igraphics
{
// Shows one frame of a bitmap: the frame for its value, or the only one.
class IBitmapControl : public IControl, public IBitmapBase
{
public:
  IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameterIdx)
      : IControl(IRECT(), paramIdx), IBitmapBase(bitmap)
  {
    SetRECT(FrameBoundsAt(x, y));
  }

  void Draw(IGraphics& g) override { DrawBitmapFrame(g, mRECT, GetValue()); }
};
} // namespace igraphics
} // namespace iplug
