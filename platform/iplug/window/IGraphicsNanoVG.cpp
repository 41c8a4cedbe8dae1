/*
 * Implements the IGraphics drawing calls on NanoVG's OpenGL 2 back end. OnViewInitialized creates
 * the NanoVG context, and OnViewDestroyed frees its images and deletes it. While no context
 * exists, each public drawing, measuring and resource method does nothing or returns empty, null
 * or false. BeginFrame clears the window and opens a scaled NanoVG frame, the drawing calls build
 * and fill paths inside it, and EndFrame flushes it. Methods that touch GL make the context
 * current first through ActivateGLContext.
 */
#include "IGraphicsNanoVG.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "nanovg.h"
#define NANOVG_GL2
#include "nanovg_gl.h"

namespace iplug::igraphics
{
namespace
{
// Each channel is cast to unsigned char, so values are expected in 0..255.
NVGcolor ToNVG(const IColor& c)
{
  return nvgRGBA(static_cast<unsigned char>(c.R), static_cast<unsigned char>(c.G),
                 static_cast<unsigned char>(c.B), static_cast<unsigned char>(c.A));
}
} // namespace

IGraphicsNanoVG::IGraphicsNanoVG(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphics(dlg, w, h, fps, scale)
{
}

IGraphicsNanoVG::~IGraphicsNanoVG() = default;

bool IGraphicsNanoVG::OnViewInitialized()
{
  // A null result leaves mVG null, turning later drawing calls into no-ops, and false reports the
  // failure.
  mVG = nvgCreateGL2(NVG_ANTIALIAS | NVG_STENCIL_STROKES);
  return mVG != nullptr;
}

void IGraphicsNanoVG::OnViewDestroyed()
{
  // Returns at once when no context was created or it is already gone.
  if (!mVG) return;
  // The GL context must be current while textures are deleted; images go before the NanoVG context
  // they belong to.
  ActivateGLContext();
  ReleaseAPIBitmaps();
  nvgDeleteGL2(mVG);
  mVG = nullptr;
}

void IGraphicsNanoVG::BeginFrame()
{
  ActivateGLContext();
  glViewport(0, 0, PixelWidth(), PixelHeight());
  glClearColor(0.f, 0.f, 0.f, 1.f);
  // The clear runs even without a NanoVG context, so the window shows black instead of stale
  // contents.
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!mVG) return;
  // The frame is sized in physical pixels with a pixel ratio of 1, and nvgScale maps logical units
  // onto it: draw scale 1.5 on screen scale 2 draws a 100-unit rectangle as 300 pixels.
  nvgBeginFrame(mVG, static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight()), 1.f);
  nvgScale(mVG, GetDrawScale() * GetScreenScale(), GetDrawScale() * GetScreenScale());
}

void IGraphicsNanoVG::EndFrame()
{
  if (mVG) nvgEndFrame(mVG);
  // Blocks until GL has executed every command, so the frame is finished when EndFrame returns.
  glFinish();
}

void IGraphicsNanoVG::FillCurrentPath(const IColor& color)
{
  // Callers have checked mVG and built the path; only the colour and the fill happen here.
  nvgFillColor(mVG, ToNVG(color));
  nvgFill(mVG);
}

void IGraphicsNanoVG::DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame)
{
  const APIBitmap* image = bitmap.GetAPIBitmap();
  if (!mVG || !image || bitmap.N() < 1) return;
  // Source offsets in whole pixels of the artwork, so that each frame starts on its own row
  // even where the logical frame size was truncated.
  const float scale = static_cast<float>(image->GetScale());
  // Frames count from 1, so frame 1 reads from offset 0.
  const int index = frame - 1;
  const bool horizontal = bitmap.GetFramesAreHorizontal();
  // A 300-pixel-wide strip of 3 horizontal frames gives 100 pixels per frame, so frame 2 starts at
  // srcX 100, which at scale 2 is 50 units left of dest.L.
  const int srcX = horizontal ? index * (image->W() / bitmap.N()) : 0;
  const int srcY = horizontal ? 0 : index * (image->H() / bitmap.N());
  // The pattern spans the whole artwork in logical units, shifted so the chosen frame lands on
  // dest.
  const NVGpaint paint =
      nvgImagePattern(mVG, dest.L - srcX / scale, dest.T - srcY / scale, image->W() / scale,
                      image->H() / scale, 0.f, image->GetImage(), 1.f);
  nvgBeginPath(mVG);
  // Filling only dest clips the pattern to that one frame.
  nvgRect(mVG, dest.L, dest.T, dest.W(), dest.H());
  nvgFillPaint(mVG, paint);
  nvgFill(mVG);
}

void IGraphicsNanoVG::FillRect(const IColor& color, const IRECT& bounds)
{
  if (!mVG) return;
  nvgBeginPath(mVG);
  nvgRect(mVG, bounds.L, bounds.T, bounds.W(), bounds.H());
  FillCurrentPath(color);
}

void IGraphicsNanoVG::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2,
                                   float x3, float y3)
{
  if (!mVG) return;
  nvgBeginPath(mVG);
  nvgMoveTo(mVG, x1, y1);
  nvgLineTo(mVG, x2, y2);
  nvgLineTo(mVG, x3, y3);
  nvgClosePath(mVG);
  FillCurrentPath(color);
}

void IGraphicsNanoVG::FillRoundRect(const IColor& color, const IRECT& bounds, float radius)
{
  if (!mVG) return;
  nvgBeginPath(mVG);
  nvgRoundedRect(mVG, bounds.L, bounds.T, bounds.W(), bounds.H(), radius);
  FillCurrentPath(color);
}

void IGraphicsNanoVG::DrawRoundRect(const IColor& color, const IRECT& bounds, float radius,
                                    float thickness)
{
  if (!mVG) return;
  // Stroked on the inside of the bounds.
  const IRECT r = bounds.GetPadded(-0.5f * thickness);
  nvgBeginPath(mVG);
  nvgRoundedRect(mVG, r.L, r.T, r.W(), r.H(), radius);
  nvgStrokeColor(mVG, ToNVG(color));
  nvgStrokeWidth(mVG, thickness);
  nvgStroke(mVG);
}

void IGraphicsNanoVG::DrawText(const IText& text, const char* str, const IRECT& bounds)
{
  if (!mVG || !str || !*str) return;
  // The anchor follows the alignment: the corner for near and top, the midpoint for center and
  // middle, the right or bottom edge for far and bottom.
  int align = 0;
  float x = bounds.L, y = bounds.T;
  switch (text.mAlign)
  {
  case EAlign::Near:
    align |= NVG_ALIGN_LEFT;
    break;
  case EAlign::Center:
    align |= NVG_ALIGN_CENTER;
    x = bounds.MW();
    break;
  case EAlign::Far:
    align |= NVG_ALIGN_RIGHT;
    x = bounds.R;
    break;
  }
  switch (text.mVAlign)
  {
  case EVAlign::Top:
    align |= NVG_ALIGN_TOP;
    break;
  case EVAlign::Middle:
    align |= NVG_ALIGN_MIDDLE;
    y = bounds.MH();
    break;
  case EVAlign::Bottom:
    align |= NVG_ALIGN_BOTTOM;
    y = bounds.B;
    break;
  }
  nvgFontFace(mVG, text.mFont.c_str());
  nvgFontSize(mVG, text.mSize);
  nvgTextAlign(mVG, align);
  nvgFillColor(mVG, ToNVG(text.mFGColor));
  nvgText(mVG, x, y, str, nullptr);
}

float IGraphicsNanoVG::MeasureText(const IText& text, const char* str, IRECT& bounds) const
{
  // Reset first, so every early return leaves an empty rectangle.
  bounds = IRECT();
  if (!mVG || !str || !*str) return 0.f;
  float extent[4] = {0.f, 0.f, 0.f, 0.f};
  // Save and restore keep the measuring font, size and alignment out of the drawing state.
  nvgSave(mVG);
  nvgFontFace(mVG, text.mFont.c_str());
  nvgFontSize(mVG, text.mSize);
  nvgTextAlign(mVG, NVG_ALIGN_LEFT | NVG_ALIGN_TOP);
  nvgTextBounds(mVG, 0.f, 0.f, str, nullptr, extent);
  nvgRestore(mVG);
  // extent holds xmin, ymin, xmax and ymax, moved to the origin: {-1, 0, 59, 14} gives a 60 by 14
  // rectangle and returns 60.
  bounds = IRECT(0.f, 0.f, extent[2] - extent[0], extent[3] - extent[1]);
  return bounds.W();
}

std::unique_ptr<APIBitmap> IGraphicsNanoVG::CreateAPIBitmap(std::shared_ptr<const ImageData> data)
{
  if (!mVG || !data) return nullptr;
  // A NanoVG image belongs to one NanoVG context and its GL context, so each editor makes its
  // own texture; only the decoded pixels are shared.
  ActivateGLContext();
  // RGBA pixels are uploaded with mipmaps; NanoVG returns 0 when it cannot create the image.
  const int image = nvgCreateImageRGBA(mVG, data->width, data->height, NVG_IMAGE_GENERATE_MIPMAPS,
                                       data->rgba.data());
  if (image == 0) return nullptr;
  // The APIBitmap holds the texture handle together with the shared decoded pixels.
  return std::make_unique<APIBitmap>(image, std::move(data));
}

void IGraphicsNanoVG::ReleaseBitmap(const APIBitmap& bitmap)
{
  if (!mVG) return;
  ActivateGLContext();
  nvgDeleteImage(mVG, bitmap.GetImage());
}

bool IGraphicsNanoVG::LoadAPIFont(const char* fontID, const unsigned char* data, int size)
{
  if (!mVG) return false;
  // A font already registered under fontID is reused instead of being added again.
  if (nvgFindFont(mVG, fontID) >= 0) return true;
  // The data stays in the module's resources for the life of the process; NanoVG only reads it.
  return nvgCreateFontMem(mVG, fontID, const_cast<unsigned char*>(data), size, 0) >= 0;
}
} // namespace iplug::igraphics
