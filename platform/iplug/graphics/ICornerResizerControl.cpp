/*
 * Draws and drives the triangular handle that resizes the editor from its corner. A mouse down
 * records the draw scale and the press point in window units. Each drag compares the pointer's
 * current window-unit position with that start and asks the graphics context to resize, either by
 * zoom in Scale mode or by logical size otherwise. A mouse up ends the drag. OnResize re-anchors
 * the square to the new bounds.
 */
#include "ICornerResizerControl.h"

#include "IGraphics.h"

#include <algorithm>

namespace iplug::igraphics
{
IRECT ICornerResizerControl::SquareFor(const IRECT& graphicsBounds, float size)
{
  // Example: bounds 0,0,400,300 with size 20 give the corner square 380,280 to 400,300, padded in
  // to 381,281 to 399,299.
  return graphicsBounds.GetFromBRHC(size, size).GetPadded(-1.f);
}

ICornerResizerControl::ICornerResizerControl(const IRECT& graphicsBounds, float size,
                                             const IColor& color, const IColor& mouseOverColor,
                                             const IColor& dragColor)
    : IControl(SquareFor(graphicsBounds, size)), mSize(size), mColor(color),
      mMouseOverColor(mouseOverColor), mDragColor(dragColor)
{
}

const IColor& ICornerResizerControl::GetCurrentColor() const
{
  if (mDragging) return mDragColor;
  return GetMouseIsOver() ? mMouseOverColor : mColor;
}

void ICornerResizerControl::Draw(IGraphics& g)
{
  g.FillTriangle(GetCurrentColor(), mRECT.L, mRECT.B, mRECT.R, mRECT.T, mRECT.R, mRECT.B);
}

void ICornerResizerControl::OnMouseDown(float x, float y, const IMouseMod&)
{
  IGraphics* ui = GetUI();
  mDragging = true;
  mStartScale = ui->GetDrawScale();
  mStartX = x * mStartScale;
  mStartY = y * mStartScale;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseDrag(float x, float y, float, float, const IMouseMod&)
{
  // The positive start check keeps the ratios below from dividing by zero.
  if (!mDragging || mStartX <= 0.f || mStartY <= 0.f) return;
  IGraphics* ui = GetUI();
  const float windowX = x * ui->GetDrawScale(), windowY = y * ui->GetDrawScale();
  if (ui->GetResizerMode() == EUIResizerMode::Scale)
  {
    // The smaller ratio bounds the zoom by both axes. For example, a start at window 400,300 with
    // scale 1 and a drag to 600,360 gives min(1.5, 1.2) = 1.2 as the new scale, which Resize may
    // still clamp.
    const float ratio = std::min(windowX / mStartX, windowY / mStartY);
    ui->Resize(ui->Width(), ui->Height(), mStartScale * ratio);
  }
  else
  {
    // The pointer's logical position becomes the new width and height, truncated to whole pixels,
    // and the scale is kept.
    ui->Resize(static_cast<int>(windowX / ui->GetDrawScale()),
               static_cast<int>(windowY / ui->GetDrawScale()), ui->GetDrawScale());
  }
}

void ICornerResizerControl::OnMouseUp(float, float, const IMouseMod&)
{
  mDragging = false;
  SetDirty(false);
}

void ICornerResizerControl::OnResize()
{
  SetRECT(SquareFor(GetUI()->GetBounds(), mSize));
}
} // namespace iplug::igraphics
