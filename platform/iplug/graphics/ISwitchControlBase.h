#pragma once

#include "IControl.h"

namespace iplug
{
namespace igraphics
{
// A control that steps through its states on each click, back to the first after the last.
class ISwitchControlBase : public IControl
{
public:
  ISwitchControlBase(const IRECT& bounds, int paramIdx, IActionFunction actionFunc, int numStates)
      : IControl(bounds, paramIdx, std::move(actionFunc)), mNumStates(numStates)
  {
  }

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;

  int GetNumStates() const { return mNumStates; }

private:
  // Rounding slack so that the last state is reached despite the sum's rounding.
  static constexpr double kWrapThreshold = 1.001;
  int mNumStates;
};
} // namespace igraphics
} // namespace iplug
