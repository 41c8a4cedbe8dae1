/*
 * Places, draws and times the value bubble. ShowBubble measures the text, sizes and places the
 * box, then shows it. OnPointerReleased and Animate then count the hold from the first display
 * tick after release and hide the bubble once the hold has passed.
 */
#include "IBubbleControl.h"

#include "IGraphics.h"

#include <algorithm>

namespace iplug::igraphics
{
IBubbleControl::IBubbleControl(const IText& text, const IColor& fillColor,
                               const IColor& strokeColor, float roundness)
    : IControl(IRECT()), mText(text), mFillColor(fillColor), mStrokeColor(strokeColor),
      mRoundness(roundness)
{
  Hide(true);
  SetIgnoreMouse(true);
}

void IBubbleControl::ShowBubble(IControl* caller, float x, float y, const char* str,
                                EDirection direction, const IRECT& minimumContentBounds,
                                ITouchID touchID, bool held)
{
  mCaller = caller;
  mTouchID = touchID;
  mStr = str ? str : "";
  mReleased = !held;
  mHoldStarted = false;

  IRECT measured;
  GetUI()->MeasureText(mText, mStr.c_str(), measured);
  float contentW = measured.W(), contentH = measured.H();
  if (!minimumContentBounds.Empty())
  {
    contentW = std::max(contentW, minimumContentBounds.W());
    contentH = std::max(contentH, minimumContentBounds.H());
  }
  // Text measuring 40 x 12 gives a 60 x 20 bubble; placed vertically at x 100, y 50, it spans 70
  // to 130 across and 30 to 50 down.
  const float w = contentW + 2.f * kHorizontalPadding;
  const float h = contentH + 2.f * kVerticalPadding;
  const IRECT area = mMaxBounds.Empty() ? GetUI()->GetBounds() : mMaxBounds;
  // Without a caller, the fallback placements use a zero-size box at x, y.
  const IRECT callerBounds = caller ? caller->GetRECT() : IRECT(x, y, x, y);

  IRECT bubble;
  if (direction == EDirection::Vertical)
  {
    bubble = IRECT(x - 0.5f * w, y - h, x + 0.5f * w, y);
    if (bubble.T < area.T)
      bubble = IRECT(x - 0.5f * w, callerBounds.B, x + 0.5f * w, callerBounds.B + h);
  }
  else
  {
    bubble = IRECT(x, y - 0.5f * h, x + w, y + 0.5f * h);
    if (bubble.R > area.R - kHorizontalPadding)
      bubble = IRECT(callerBounds.L - w, y - 0.5f * h, callerBounds.L, y + 0.5f * h);
  }
  SetRECT(bubble);
  mContentBounds = bubble.GetPadded(-kHorizontalPadding, -kVerticalPadding);
  Hide(false);
}

void IBubbleControl::Draw(IGraphics& g)
{
  // The fill is drawn before the outline and the text, so both lie over it.
  g.FillRoundRect(mFillColor, mRECT, mRoundness);
  g.DrawRoundRect(mStrokeColor, mRECT, mRoundness);
  g.DrawText(mText, mStr.c_str(), mContentBounds);
}

void IBubbleControl::OnPointerReleased(ITouchID touchID)
{
  if (!IsHidden() && touchID == mTouchID) mReleased = true;
}

void IBubbleControl::Animate(unsigned long long nowMs)
{
  if (IsHidden() || !mReleased) return;
  if (!mHoldStarted)
  {
    mHoldStarted = true;
    // The first tick after release only records the start time, so the bubble stays for the full
    // hold from then.
    mHoldStart = nowMs;
  }
  else if (nowMs - mHoldStart >= kHoldMilliseconds)
  {
    Hide(true);
    mCaller = nullptr;
  }
}
} // namespace iplug::igraphics
