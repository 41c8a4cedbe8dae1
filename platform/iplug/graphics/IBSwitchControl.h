#pragma once

#include "IBitmapBase.h"
#include "ISwitchControlBase.h"

namespace iplug
{
namespace igraphics
{
// A switch with one bitmap frame per state.
class IBSwitchControl : public ISwitchControlBase, public IBitmapBase
{
public:
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameterIdx)
      : ISwitchControlBase(IRECT(), paramIdx, nullptr, bitmap.N()), IBitmapBase(bitmap)
  {
    SetRECT(FrameBoundsAt(x, y));
  }

  void Draw(IGraphics& g) override { DrawBitmapFrame(g, mRECT, GetValue()); }
};
} // namespace igraphics
} // namespace iplug
