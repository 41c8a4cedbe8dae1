#pragma once

#include "IGraphics.h"

struct NVGcontext;

namespace iplug
{
namespace igraphics
{
// Draws through NanoVG's OpenGL 2 back end. Decoded images become RGBA textures of this
// context's GL context;
// fonts are TrueType data handed to NanoVG's font layer. The window layer supplies the GL
// context and makes it current (ActivateGLContext) before anything touches GL.
class IGraphicsNanoVG : public IGraphics
{
public:
  IGraphicsNanoVG(IGEditorDelegate& dlg, int w, int h, int fps, float scale);
  ~IGraphicsNanoVG() override;

  void DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame) override;
  void FillRect(const IColor& color, const IRECT& bounds) override;
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                    float y3) override;
  void FillRoundRect(const IColor& color, const IRECT& bounds, float radius) override;
  void DrawRoundRect(const IColor& color, const IRECT& bounds, float radius,
                     float thickness) override;
  void DrawText(const IText& text, const char* str, const IRECT& bounds) override;
  float MeasureText(const IText& text, const char* str, IRECT& bounds) const override;

protected:
  // With the window's GL context current: creates, and releases, the NanoVG context.
  bool OnViewInitialized();
  void OnViewDestroyed();
  virtual void ActivateGLContext() {}

  void BeginFrame() override;
  void EndFrame() override;
  std::unique_ptr<APIBitmap> CreateAPIBitmap(std::shared_ptr<const ImageData> data) override;
  void ReleaseBitmap(const APIBitmap& bitmap) override;
  bool LoadAPIFont(const char* fontID, const unsigned char* data, int size) override;

private:
  void FillCurrentPath(const IColor& color);

  NVGcontext* mVG = nullptr;
};
} // namespace igraphics
} // namespace iplug
