#pragma once

#include "IColor.h"
#include "IControl.h"

namespace iplug
{
namespace igraphics
{
// The handle in the editor's bottom right-hand corner: a square of the given size less one
// pixel on each side. Dragging it rescales (or resizes) the editor; it draws as a triangle.
class ICornerResizerControl : public IControl
{
public:
  ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color,
                        const IColor& mouseOverColor, const IColor& dragColor);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnResize() override;

  bool IsDragging() const { return mDragging; }
  // The colour it draws in now.
  const IColor& GetCurrentColor() const;

private:
  static IRECT SquareFor(const IRECT& graphicsBounds, float size);

  float mSize;
  IColor mColor, mMouseOverColor, mDragColor;
  bool mDragging = false;
  // Where the drag began, in window units (logical pixels times the draw scale).
  float mStartX = 0.f, mStartY = 0.f;
  float mStartScale = 1.f;
};
} // namespace igraphics
} // namespace iplug
