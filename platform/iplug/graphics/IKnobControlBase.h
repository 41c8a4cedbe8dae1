#pragma once

#include "IControl.h"

namespace iplug
{
namespace igraphics
{
// A knob turned by dragging along its direction or by the wheel.
class IKnobControlBase : public IControl
{
public:
  IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing)
      : IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing)
  {
  }

  // A drag of the control's extent times the gearing sweeps the whole range; Ctrl or Shift
  // gear it ten times finer. Upward and rightward increase.
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  // One notch moves 0.01 (0.001 fine), or one step of a stepped parameter.
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;

  EDirection GetDirection() const { return mDirection; }
  double GetGearing() const { return mGearing; }

protected:
  static constexpr double kFineFactor = 10.0;
  static constexpr double kWheelStep = 0.01;
  static constexpr double kFineWheelStep = 0.001;

  static bool IsFineControl(const IMouseMod& mod) { return mod.C || mod.S; }
  // A stepped parameter's normalised value moved to its nearest step.
  double Snap(double normalized) const;

private:
  EDirection mDirection;
  double mGearing;
  // The unsnapped value the drag has reached, so that small movements add up across steps.
  double mMouseDragValue = 0.0;
  bool mDragging = false;
};
} // namespace igraphics
} // namespace iplug
