#pragma once

#include "IColor.h"
#include "IControl.h"
#include "IText.h"

#include <string>

namespace iplug
{
namespace igraphics
{
// A value bubble: a rounded box with one line of text, shown next to a control while the user
// changes it. It is never hit by the pointer. It hides a while after the pointer that held its
// control lets go (at once counting from the next display tick when no pointer held it).
class IBubbleControl : public IControl
{
public:
  explicit IBubbleControl(const IText& text = DEFAULT_TEXT, const IColor& fillColor = COLOR_WHITE,
                          const IColor& strokeColor = COLOR_BLACK, float roundness = 5.f);

  // Margins between the text's content area and the bubble's edge.
  static constexpr float kHorizontalPadding = 10.f;
  static constexpr float kVerticalPadding = 4.f;
  // How long the bubble stays after its pointer was released.
  static constexpr unsigned kHoldMilliseconds = 1000;

  // Vertical: centred on x, bottom edge at y; below the caller instead when its top would pass
  // the area's top. Horizontal: left edge at x, centred on y; left of the caller instead when
  // its right edge would pass the area's right edge less the margin. The content area is the
  // measured text widened to the minimum bounds' width and height (all-zero: no minimum).
  void ShowBubble(IControl* caller, float x, float y, const char* str, EDirection direction,
                  const IRECT& minimumContentBounds, ITouchID touchID, bool held);
  void Draw(IGraphics& g) override;

  // The pointer that held the caller let go.
  void OnPointerReleased(ITouchID touchID);
  // Display tick at a time in milliseconds.
  void Animate(unsigned long long nowMs);

  // The area the bubble is kept inside; the whole graphics context unless set.
  void SetMaxBounds(const IRECT& bounds) { mMaxBounds = bounds; }

  const std::string& GetText() const { return mStr; }
  const IRECT& GetContentBounds() const { return mContentBounds; }
  const IControl* GetCaller() const { return mCaller; }
  ITouchID GetTouchID() const { return mTouchID; }
  const IText& GetTextStyle() const { return mText; }
  const IColor& GetFillColor() const { return mFillColor; }
  const IColor& GetStrokeColor() const { return mStrokeColor; }
  float GetRoundness() const { return mRoundness; }

private:
  IText mText;
  IColor mFillColor, mStrokeColor;
  float mRoundness;
  IRECT mMaxBounds;
  IRECT mContentBounds;
  std::string mStr;
  IControl* mCaller = nullptr;
  ITouchID mTouchID = 0;
  bool mReleased = false;
  bool mHoldStarted = false;
  unsigned long long mHoldStart = 0;
};
} // namespace igraphics
} // namespace iplug
