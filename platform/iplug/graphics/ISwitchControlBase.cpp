/*
 * Advances a switch one state per click. With 3 states each click adds 0.5, giving 0, 0.5 and 1.0;
 * the next sum, 1.5, passes the threshold and wraps to 0.
 */
#include "ISwitchControlBase.h"

namespace iplug::igraphics
{
void ISwitchControlBase::OnMouseDown(float, float, const IMouseMod&)
{
  // With fewer than two states there is nothing to step through, and the division would be by zero
  // or negative.
  if (mNumStates < 2) return;
  double value = GetValue() + 1.0 / (mNumStates - 1);
  if (value > kWrapThreshold) value = 0.0;
  SetValue(value);
  SetDirty(true);
}
} // namespace iplug::igraphics
