#pragma once

#include "IBitmapBase.h"
#include "IKnobControlBase.h"

namespace iplug
{
namespace igraphics
{
// A knob drawn as the bitmap frame for its value.
class IBKnobControl : public IKnobControlBase, public IBitmapBase
{
public:
  IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx,
                EDirection direction = EDirection::Vertical, double gearing = kDefaultGearing)
      : IKnobControlBase(IRECT(), paramIdx, direction, gearing), IBitmapBase(bitmap)
  {
    SetRECT(FrameBoundsAt(x, y));
  }

  static constexpr double kDefaultGearing = 4.0;

  void Draw(IGraphics& g) override { DrawBitmapFrame(g, mRECT, GetValue()); }
};
} // namespace igraphics
} // namespace iplug
