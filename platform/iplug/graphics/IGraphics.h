#pragma once

#include "IBitmap.h"
#include "IBubbleControl.h"
#include "IColor.h"
#include "IControl.h"
#include "ICornerResizerControl.h"
#include "IGraphicsConstants.h"
#include "IMouseMod.h"
#include "IRECT.h"
#include "IText.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace iplug
{
namespace igraphics
{
class IGEditorDelegate;

// The editor's graphics context: its logical size and scales, the control list with the corner
// resizer and the value bubbles beside it, pointer routing, its images, and the drawing
// operations a back end supplies. Created by the plug-in's graphics factory when the editor
// opens and destroyed when it closes; everything runs on the user-interface thread.
//
// Sizes: the logical size is what the layout works in; the window is that times the draw scale
// (the user's zoom), and its pixels are the window times the screen scale (the display's).
class IGraphics
{
public:
  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale);
  virtual ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // Window: opens as a child of the host's parent window, builds the panel through the
  // delegate's layout and shows the parameters' values.
  virtual void* OpenWindow(void* parent) = 0;
  virtual void CloseWindow() = 0;
  virtual void* GetWindow() const = 0;
  virtual bool PlatformSupportsMultiTouch() const { return false; }
  virtual void HideMouseCursor(bool /*hide*/) {}

  IGEditorDelegate* GetDelegate() const { return &mDelegate; }

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int FPS() const { return mFPS; }
  float GetDrawScale() const { return mDrawScale; }
  float GetScreenScale() const { return mScreenScale; }
  // The screen scale rounded up to a whole number: the artwork scale to look for first.
  int GetRoundedScreenScale() const;
  int WindowWidth() const { return static_cast<int>(mWidth * mDrawScale); }
  int WindowHeight() const { return static_cast<int>(mHeight * mDrawScale); }
  int PixelWidth() const { return static_cast<int>(mWidth * mDrawScale * mScreenScale); }
  int PixelHeight() const { return static_cast<int>(mHeight * mDrawScale * mScreenScale); }
  IRECT GetBounds() const
  {
    return IRECT(0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight));
  }

  // Draw scales are kept between half and twice the scale the context was created with.
  float GetMinScale() const { return mMinScale; }
  float GetMaxScale() const { return mMaxScale; }
  void SetSizeConstraints(int minW, int maxW, int minH, int maxH);
  int GetMinWidth() const { return mMinWidth; }
  int GetMaxWidth() const { return mMaxWidth; }
  int GetMinHeight() const { return mMinHeight; }
  int GetMaxHeight() const { return mMaxHeight; }

  // Clamps to the limits; does nothing when nothing would change.
  virtual void Resize(int w, int h, float scale);
  void SetScreenScale(float scale);

  // Controls.
  IControl* AttachControl(IControl* control, int tag = kNoTag, const char* group = "");
  // A one-frame bitmap control without parameter at the bottom of the list; nothing when the
  // bitmap cannot be loaded.
  void AttachBackground(const char* fileName);
  void AttachCornerResizer(EUIResizerMode sizeMode = EUIResizerMode::Scale,
                           bool layoutOnResize = false, const IColor& color = COLOR_TRANSLUCENT,
                           const IColor& mouseOverColor = COLOR_BLACK,
                           const IColor& dragColor = COLOR_BLACK, float size = 20.f);
  void AttachBubbleControl(const IText& text = DEFAULT_TEXT);
  void RemoveAllControls();

  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const { return mControls[static_cast<size_t>(idx)].get(); }
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  int NBubbleControls() const { return static_cast<int>(mBubbleControls.size()); }
  IBubbleControl* GetBubbleControl(int idx) const
  {
    return mBubbleControls[static_cast<size_t>(idx)].get();
  }
  EUIResizerMode GetResizerMode() const { return mResizerMode; }
  bool GetLayoutOnResize() const { return mLayoutOnResize; }

  template <class Func> void ForControlWithParam(int paramIdx, Func func)
  {
    for (const auto& control : mControls)
      if (control->GetParamIdx() == paramIdx) func(control.get());
  }

  void SetAllControlsDirty();
  bool IsDirty() const;

  void EnableMouseOver(bool enable) { mEnableMouseOver = enable; }
  bool MouseOverEnabled() const { return mEnableMouseOver; }
  void EnableMultiTouch(bool enable) { mEnableMultiTouch = enable; }
  bool MultiTouchEnabled() const { return mEnableMultiTouch; }

  // Hands a value text to a bubble control. Without multi-touch: the first bubble. With it:
  // only when exactly one pointer holds the caller, on the bubble serving that pointer, else
  // the next bubble in turn.
  void ShowBubbleControl(IControl* caller, float x, float y, const char* str,
                         EDirection direction = EDirection::Horizontal,
                         IRECT minimumContentBounds = IRECT());

  // Pointer input in logical pixels. The pointer is tested against the corner resizer first,
  // then the control list from the top down.
  void OnMouseDown(float x, float y, const IMouseMod& mod);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  void OnMouseOver(float x, float y, const IMouseMod& mod);
  void OnMouseOut();
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  IControl* GetMouseControl(float x, float y) const;
  IControl* GetCapturedControl(ITouchID touchID) const;
  int NPointersHolding(const IControl* control) const;
  bool IsCapturing() const { return !mCapturedMap.empty(); }

  // Display tick: timed behaviour such as the bubbles' hiding.
  void Animate(unsigned long long nowMs);
  // Draws every control, then the resizer, then the visible bubbles.
  void Draw();

  // Looks for the artwork at the target scale (0: the rounded screen scale), then at the
  // others, always reaching scale 2. An empty handle when nothing is found or decodes. The
  // pixels come from the process-wide image store (under its lock); the textures are this
  // context's.
  IBitmap LoadBitmap(const char* name, int nStates = 1, bool framesAreHorizontal = false,
                     int targetScale = 0);
  bool LoadFont(const char* fontID, const char* fileName);

  // Drawing, in logical pixels. frame is 1-based.
  virtual void DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame) = 0;
  virtual void FillRect(const IColor& color, const IRECT& bounds) = 0;
  virtual void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                            float y3) = 0;
  virtual void FillRoundRect(const IColor& color, const IRECT& bounds, float radius) = 0;
  virtual void DrawRoundRect(const IColor& color, const IRECT& bounds, float radius,
                             float thickness = 1.f) = 0;
  virtual void DrawText(const IText& text, const char* str, const IRECT& bounds) = 0;
  // The text's extent, placed at the origin; returns its width.
  virtual float MeasureText(const IText& text, const char* str, IRECT& bounds) const = 0;

protected:
  virtual void BeginFrame() = 0;
  virtual void EndFrame() = 0;
  // The window follows a change of size or scale.
  virtual void PlatformResize() {}
  // The bytes of a named resource of the given type.
  virtual bool GetResourceBytes(const char* name, const char* type, const unsigned char*& data,
                                int& size) const = 0;
  // PNG bytes to RGBA pixels; nullptr when they do not decode. Called with the image store's
  // lock held, from whichever thread loads.
  virtual std::shared_ptr<const ImageData> DecodeImage(const unsigned char* data, int size,
                                                       const std::string& resourceName, int scale);
  // The back end's image of shared pixels, for this context only; nullptr when it has none.
  virtual std::unique_ptr<APIBitmap> CreateAPIBitmap(std::shared_ptr<const ImageData> data) = 0;
  virtual void ReleaseBitmap(const APIBitmap& /*bitmap*/) {}
  virtual bool LoadAPIFont(const char* fontID, const unsigned char* data, int size) = 0;
  // Releases this context's images (not the shared pixels); the back end calls it before its
  // drawing context goes.
  void ReleaseAPIBitmaps();

private:
  void Attach(IControl& control, int tag, const char* group);
  const APIBitmap* FindOrLoad(const std::string& resourceName, const char* type, int scale);

  IGEditorDelegate& mDelegate;
  int mWidth, mHeight, mFPS;
  float mDrawScale, mMinScale, mMaxScale;
  float mScreenScale = 1.f;
  int mMinWidth = 0, mMaxWidth = 1 << 30, mMinHeight = 0, mMaxHeight = 1 << 30;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::vector<std::unique_ptr<IBubbleControl>> mBubbleControls;
  size_t mNextBubble = 0;
  EUIResizerMode mResizerMode = EUIResizerMode::Scale;
  bool mLayoutOnResize = false;
  bool mEnableMouseOver = false;
  bool mEnableMultiTouch = false;

  std::map<ITouchID, IControl*> mCapturedMap;
  IControl* mMouseOver = nullptr;

  // This context's images by upper-case resource name, made from the shared image store; a
  // name whose bytes did not decode maps to nullptr.
  std::map<std::string, std::unique_ptr<APIBitmap>> mAPIBitmaps;
};
} // namespace igraphics
} // namespace iplug
