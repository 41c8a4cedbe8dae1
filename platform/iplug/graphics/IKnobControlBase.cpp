/*
 * Turns pointer drags and wheel notches into normalised values for a knob's parameter. A press
 * records the current value and hides the cursor. Each drag then adds a movement, scaled by the
 * control's extent and gearing, to that unsnapped value and sets the snapped result. Release shows
 * the cursor again, but only after a press began a drag.
 */
#include "IKnobControlBase.h"

#include "IGraphics.h"
#include "IParam.h"

#include <algorithm>

namespace iplug::igraphics
{
double IKnobControlBase::Snap(double normalized) const
{
  const IParam* param = GetParam();
  // A continuous parameter, or a control without one, keeps the value as given.
  if (!param || !param->GetStepped()) return normalized;
  return param->ToNormalized(param->Constrain(param->FromNormalized(normalized)));
}

void IKnobControlBase::OnMouseDown(float, float, const IMouseMod&)
{
  mDragging = true;
  mMouseDragValue = GetValue();
  GetUI()->HideMouseCursor(true);
}

void IKnobControlBase::OnMouseDrag(float, float, float dX, float dY, const IMouseMod& mod)
{
  const double gearing = IsFineControl(mod) ? mGearing * kFineFactor : mGearing;
  // Screen y grows downward, so dY is negated to make upward drags increase. With H 100, gearing 2
  // and dY -50 the delta is 50 / 200 = 0.25, or 0.025 with Ctrl or Shift held.
  const double delta =
      mDirection == EDirection::Vertical ? -dY / (mRECT.H() * gearing) : dX / (mRECT.W() * gearing);
  mMouseDragValue = std::clamp(mMouseDragValue + delta, 0.0, 1.0);
  SetValue(Snap(mMouseDragValue));
  SetDirty(true);
}

void IKnobControlBase::OnMouseUp(float, float, const IMouseMod&)
{
  if (!mDragging) return;
  mDragging = false;
  GetUI()->HideMouseCursor(false);
  SetDirty(false);
}

void IKnobControlBase::OnMouseWheel(float, float, const IMouseMod& mod, float d)
{
  const IParam* param = GetParam();
  double step = IsFineControl(mod) ? kFineWheelStep : kWheelStep;
  // A stepped parameter moves one step per notch: step 1 over a range of 4 gives 0.25, whatever
  // the modifiers.
  if (param && param->GetStepped() && param->GetRange() > 0.0)
    step = param->GetStep() / param->GetRange();
  SetValue(Snap(GetValue() + step * d));
  SetDirty(true);
}
} // namespace iplug::igraphics
