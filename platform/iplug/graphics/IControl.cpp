/*
 * Implements the base control's hover tracking, value clamping, hiding and attachment. SetDirty is
 * where a user's change leaves the control: it goes to the delegate only when the index names one
 * of its parameters, then to the action function.
 */
#include "IControl.h"

#include "IGEditorDelegate.h"

#include <algorithm>

namespace iplug::igraphics
{
IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
    : mRECT(bounds), mParamIdx(paramIdx), mActionFunc(std::move(actionFunc))
{
}

void IControl::OnMouseOver(float, float, const IMouseMod&)
{
  // Redraws only when the hover state changes, and runs no action since no value changed.
  if (!mMouseIsOver)
  {
    mMouseIsOver = true;
    SetDirty(false);
  }
}

void IControl::OnMouseOut()
{
  if (mMouseIsOver)
  {
    mMouseIsOver = false;
    SetDirty(false);
  }
}

void IControl::SetValueFromDelegate(double value)
{
  SetValue(value);
  // No action runs here, so a value from the plug-in is not sent back to it.
  SetDirty(false);
}

void IControl::SetValue(double value)
{
  mValue = std::clamp(value, 0.0, 1.0);
}

void IControl::SetDirty(bool triggerAction)
{
  mDirty = true;
  if (!triggerAction) return;
  if (GetParam()) mDelegate->SendParameterValueFromUI(mParamIdx, mValue);
  if (mActionFunc) mActionFunc(this);
}

const IParam* IControl::GetParam() const
{
  if (!mDelegate || mParamIdx < 0 || mParamIdx >= mDelegate->NParams()) return nullptr;
  return mDelegate->GetParam(mParamIdx);
}

IControl* IControl::SetActionFunction(IActionFunction actionFunc)
{
  mActionFunc = std::move(actionFunc);
  return this;
}

void IControl::Hide(bool hide)
{
  mHidden = hide;
  mDirty = true;
}

void IControl::SetAttachment(IGEditorDelegate* delegate, IGraphics* graphics, int tag,
                             const char* group)
{
  mDelegate = delegate;
  mGraphics = graphics;
  mTag = tag;
  mGroup = group ? group : "";
}
} // namespace iplug::igraphics
