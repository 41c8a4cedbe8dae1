/*
 * Holds the shared logic of the graphics context: size and scale limits, ownership of three
 * control groups (the ordered list, the optional corner resizer and the value bubbles), pointer
 * routing, drawing order and artwork loading. A pointer down finds its target with GetMouseControl
 * and records it in mCapturedMap by touch ID. Drags and the matching up go only to that captured
 * control. Bitmaps are searched by scaled file name and decoded through the process-wide image
 * store. The results are cached per context in mAPIBitmaps as back-end images. Back ends supply
 * the window, the frames and the drawing primitives.
 */
#include "IGraphics.h"

#include "IBitmapControl.h"
#include "IGEditorDelegate.h"
#include "ImageStore.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace iplug::igraphics
{
namespace
{
std::string Upper(std::string s)
{
  // The cast to unsigned char keeps std::toupper defined for bytes above 127.
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The resource type of a file name: its extension in upper case, without the dot.
std::string TypeOf(const std::string& fileName)
{
  const size_t dot = fileName.rfind('.');
  // For example, "knob.png" gives "PNG"; a name without a dot gives an empty type.
  return dot == std::string::npos ? std::string() : Upper(fileName.substr(dot + 1));
}
} // namespace

// The draw scale may range from half to twice the starting scale, so a start of 2 allows 1 to 4.
IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : mDelegate(dlg), mWidth(w), mHeight(h), mFPS(fps), mDrawScale(scale), mMinScale(scale / 2.f),
      mMaxScale(scale * 2.f)
{
  // The editor limits come with the plug-in's configuration record.
  int minW, maxW, minH, maxH;
  if (dlg.GetEditorSizeLimits(minW, maxW, minH, maxH)) SetSizeConstraints(minW, maxW, minH, maxH);
}

IGraphics::~IGraphics() = default;

int IGraphics::GetRoundedScreenScale() const
{
  // Rounds up, so a screen scale of 1.5 looks for @2x artwork first.
  return static_cast<int>(std::ceil(mScreenScale));
}

void IGraphics::SetSizeConstraints(int minW, int maxW, int minH, int maxH)
{
  // Ordering each pair keeps std::clamp in Resize valid, since clamp needs its low bound not above
  // its high bound; (800, 400) becomes 400 to 800.
  mMinWidth = std::min(minW, maxW);
  mMaxWidth = std::max(minW, maxW);
  mMinHeight = std::min(minH, maxH);
  mMaxHeight = std::max(minH, maxH);
}

void IGraphics::Resize(int w, int h, float scale)
{
  w = std::clamp(w, mMinWidth, mMaxWidth);
  h = std::clamp(h, mMinHeight, mMaxHeight);
  scale = std::clamp(scale, mMinScale, mMaxScale);
  // Returning early spares controls a re-layout and the window a resize when clamping leaves
  // everything as it is.
  if (w == mWidth && h == mHeight && scale == mDrawScale) return;
  mWidth = w;
  mHeight = h;
  mDrawScale = scale;
  // The resizer is re-anchored before the list so that it already sits in the new corner during
  // the controls' OnResize.
  if (mCornerResizer) mCornerResizer->OnResize();
  for (const auto& control : mControls)
    control->OnResize();
  PlatformResize();
  SetAllControlsDirty();
}

void IGraphics::SetScreenScale(float scale)
{
  if (!(scale > 0.f) || scale == mScreenScale) return;
  mScreenScale = scale;
  PlatformResize();
  SetAllControlsDirty();
}

void IGraphics::Attach(IControl& control, int tag, const char* group)
{
  // The attachment is set before OnInit, so OnInit can already reach the delegate and this
  // context.
  control.SetAttachment(&mDelegate, this, tag, group);
  control.OnInit();
}

IControl* IGraphics::AttachControl(IControl* control, int tag, const char* group)
{
  // Ownership is taken before Attach, so the control is freed if anything after this point throws.
  std::unique_ptr<IControl> owned(control);
  Attach(*control, tag, group);
  mControls.push_back(std::move(owned));
  return control;
}

void IGraphics::AttachBackground(const char* fileName)
{
  const IBitmap bitmap = LoadBitmap(fileName, 1, false);
  if (!bitmap.IsValid()) return;
  auto control = std::make_unique<IBitmapControl>(0.f, 0.f, bitmap, IControl::kNoParameterIdx);
  Attach(*control, kNoTag, "");
  // Inserting at the front makes the background draw first and be hit-tested last, because
  // GetMouseControl walks the list from the back.
  mControls.insert(mControls.begin(), std::move(control));
}

void IGraphics::AttachCornerResizer(EUIResizerMode sizeMode, bool layoutOnResize,
                                    const IColor& color, const IColor& mouseOverColor,
                                    const IColor& dragColor, float size)
{
  mResizerMode = sizeMode;
  mLayoutOnResize = layoutOnResize;
  auto resizer =
      std::make_unique<ICornerResizerControl>(GetBounds(), size, color, mouseOverColor, dragColor);
  Attach(*resizer, kNoTag, "");
  // A second call replaces and destroys any earlier resizer.
  mCornerResizer = std::move(resizer);
}

void IGraphics::AttachBubbleControl(const IText& text)
{
  auto bubble = std::make_unique<IBubbleControl>(text);
  Attach(*bubble, kNoTag, "");
  mBubbleControls.push_back(std::move(bubble));
}

void IGraphics::RemoveAllControls()
{
  // The capture map and the mouse-over pointer are emptied first, so neither refers to a destroyed
  // control afterwards.
  mCapturedMap.clear();
  mMouseOver = nullptr;
  mControls.clear();
  mCornerResizer.reset();
  mBubbleControls.clear();
  // Restarts the bubbles' turn order at the first bubble.
  mNextBubble = 0;
}

void IGraphics::SetAllControlsDirty()
{
  for (const auto& control : mControls)
    control->SetDirty(false);
  if (mCornerResizer) mCornerResizer->SetDirty(false);
  for (const auto& bubble : mBubbleControls)
    bubble->SetDirty(false);
}

bool IGraphics::IsDirty() const
{
  const auto dirty = [](const auto& c) { return c->IsDirty(); };
  // Checks all three groups, because Draw clears each of them.
  return std::any_of(mControls.begin(), mControls.end(), dirty) ||
         std::any_of(mBubbleControls.begin(), mBubbleControls.end(), dirty) ||
         (mCornerResizer && mCornerResizer->IsDirty());
}

int IGraphics::NPointersHolding(const IControl* control) const
{
  // Without multi-touch every pointer is touch ID 0, so the count is 0 or 1.
  return static_cast<int>(std::count_if(mCapturedMap.begin(), mCapturedMap.end(),
                                        [&](const auto& entry)
                                        { return entry.second == control; }));
}

void IGraphics::ShowBubbleControl(IControl* caller, float x, float y, const char* str,
                                  EDirection direction, IRECT minimumContentBounds)
{
  if (mBubbleControls.empty()) return;
  const char* text = str ? str : "";
  const auto holder = std::find_if(mCapturedMap.begin(), mCapturedMap.end(),
                                   [&](const auto& entry) { return entry.second == caller; });

  if (!mEnableMultiTouch)
  {
    // holder is the first capture of the caller; with none, touch ID 0 is passed and marked as not
    // held.
    const bool held = holder != mCapturedMap.end();
    mBubbleControls.front()->ShowBubble(caller, x, y, text, direction, minimumContentBounds,
                                        held ? holder->first : 0, held);
    return;
  }

  // Only one holding pointer gives a single touch ID to serve, and it also guarantees that holder
  // was found.
  if (NPointersHolding(caller) != 1) return;
  const ITouchID touchID = holder->first;
  IBubbleControl* bubble = nullptr;
  // Reuses a visible bubble that already serves this touch; if several match, the last one wins.
  for (const auto& candidate : mBubbleControls)
    if (!candidate->IsHidden() && candidate->GetTouchID() == touchID) bubble = candidate.get();
  // Round robin: with three bubbles and mNextBubble at 4, bubble 1 is used and the counter moves
  // to 5.
  if (!bubble) bubble = mBubbleControls[mNextBubble++ % mBubbleControls.size()].get();
  bubble->ShowBubble(caller, x, y, text, direction, minimumContentBounds, touchID, true);
}

IControl* IGraphics::GetMouseControl(float x, float y) const
{
  // The resizer lies outside the list but wins over any control beneath it unless it is hidden.
  if (mCornerResizer && !mCornerResizer->IsHidden() && mCornerResizer->GetRECT().Contains(x, y))
    return mCornerResizer.get();
  // Walks back to front, so the last attached visible control that accepts the mouse is chosen.
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it)
  {
    const IControl& control = **it;
    if (!control.IsHidden() && !control.GetIgnoreMouse() && control.GetRECT().Contains(x, y))
      return it->get();
  }
  return nullptr;
}

IControl* IGraphics::GetCapturedControl(ITouchID touchID) const
{
  const auto it = mCapturedMap.find(touchID);
  return it == mCapturedMap.end() ? nullptr : it->second;
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  IMouseMod m = mod;
  // Without multi-touch every pointer is the one mouse.
  if (!mEnableMultiTouch) m.touchID = 0;
  // A second down on a pointer that is already captured is ignored until its up.
  if (mCapturedMap.count(m.touchID)) return;
  IControl* control = GetMouseControl(x, y);
  if (!control) return;
  // The capture is recorded before the control's OnMouseDown, so calls made during it, such as
  // ShowBubbleControl, can already find the holder.
  mCapturedMap[m.touchID] = control;
  control->OnMouseDown(x, y, m);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  IMouseMod m = mod;
  if (!mEnableMultiTouch) m.touchID = 0;
  const auto it = mCapturedMap.find(m.touchID);
  if (it == mCapturedMap.end()) return;
  IControl* control = it->second;
  // The capture is erased before the control's OnMouseUp, so the control no longer counts as held
  // there.
  mCapturedMap.erase(it);
  control->OnMouseUp(x, y, m);
  for (const auto& bubble : mBubbleControls)
    bubble->OnPointerReleased(m.touchID);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  IMouseMod m = mod;
  if (!mEnableMultiTouch) m.touchID = 0;
  // Drags go to the captured control even when the pointer has left its rectangle.
  if (IControl* control = GetCapturedControl(m.touchID)) control->OnMouseDrag(x, y, dX, dY, m);
}

void IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  // The resizer always hears of the pointer; the list only with mouse-over reporting on.
  IControl* target = nullptr;
  // This test does not check the hidden flag, unlike GetMouseControl.
  if (mCornerResizer && mCornerResizer->GetRECT().Contains(x, y))
    target = mCornerResizer.get();
  else if (mEnableMouseOver)
    target = GetMouseControl(x, y);
  // The previous target hears OnMouseOut only when the target changes; the current one hears
  // OnMouseOver on every move.
  if (target != mMouseOver && mMouseOver) mMouseOver->OnMouseOut();
  mMouseOver = target;
  if (target) target->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseOut()
{
  if (mMouseOver) mMouseOver->OnMouseOut();
  mMouseOver = nullptr;
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  // Wheel events follow the pointer's position, not any capture.
  if (IControl* control = GetMouseControl(x, y)) control->OnMouseWheel(x, y, mod, d);
}

void IGraphics::Animate(unsigned long long nowMs)
{
  for (const auto& bubble : mBubbleControls)
    bubble->Animate(nowMs);
}

void IGraphics::Draw()
{
  BeginFrame();
  for (const auto& control : mControls)
  {
    if (!control->IsHidden()) control->Draw(*this);
    // Dirty flags are cleared on hidden controls too, so a hidden control cannot keep IsDirty
    // true.
    control->ClearDirty();
  }
  if (mCornerResizer)
  {
    // The resizer is drawn whether or not it is hidden, above every listed control.
    mCornerResizer->Draw(*this);
    mCornerResizer->ClearDirty();
  }
  for (const auto& bubble : mBubbleControls)
  {
    if (!bubble->IsHidden()) bubble->Draw(*this);
    bubble->ClearDirty();
  }
  EndFrame();
}

IBitmap IGraphics::LoadBitmap(const char* name, int nStates, bool framesAreHorizontal,
                              int targetScale)
{
  const std::string fileName = name ? name : "";
  const std::string type = TypeOf(fileName);
  const size_t dot = fileName.rfind('.');
  // With no dot, rfind returns npos and the substring is the whole name.
  const std::string base = fileName.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot);

  // The scale order is the target first, then 3, 2 and 1. For example, a screen scale of 1.5 gives
  // target 2 and the order 2, 3, 1, while target 4 gives 4, 3, 2, 1.
  const int target = targetScale > 0 ? targetScale : GetRoundedScreenScale();
  std::vector<int> scales{target};
  for (int scale : {3, 2, 1})
    if (scale != target) scales.push_back(scale);

  for (int scale : scales)
  {
    std::string resource = fileName;
    if (scale != 1)
    {
      char buf[256];
      std::snprintf(buf, sizeof buf, "%s@%dx%s", base.c_str(), scale, ext.c_str());
      resource = buf;
    }
    if (const APIBitmap* bitmap = FindOrLoad(resource, type.c_str(), scale))
      return IBitmap(bitmap, nStates, framesAreHorizontal, fileName);
  }
  return IBitmap();
}

const APIBitmap* IGraphics::FindOrLoad(const std::string& resourceName, const char* type, int scale)
{
  // Upper-case keys make the cache ignore case, so "Knob.png" and "KNOB.PNG" share one entry.
  const std::string key = Upper(resourceName);
  // A cached nullptr from an earlier failed decode returns nullptr here without another attempt.
  if (const auto it = mAPIBitmaps.find(key); it != mAPIBitmaps.end()) return it->second.get();
  const unsigned char* data = nullptr;
  int size = 0;
  // A missing resource is not cached, so a later call looks for it again.
  if (!GetResourceBytes(resourceName.c_str(), type, data, size)) return nullptr;
  std::shared_ptr<const ImageData> image = ImageStore::Get().FindOrDecode(
      key, data, size,
      [&]
      {
        std::shared_ptr<const ImageData> decoded = DecodeImage(data, size, resourceName, scale);
        // Smaller than one logical pixel: nothing a control could show.
        if (decoded && (decoded->width < scale || decoded->height < scale)) decoded.reset();
        return decoded;
      });
  // An image that does not decode is remembered as such, so this context does not decode it
  // again.
  if (!image)
  {
    mAPIBitmaps[key] = nullptr;
    return nullptr;
  }
  std::unique_ptr<APIBitmap> bitmap = CreateAPIBitmap(std::move(image));
  // A failed back-end image is not cached either, unlike a failed decode.
  if (!bitmap) return nullptr;
  const APIBitmap* result = bitmap.get();
  mAPIBitmaps[key] = std::move(bitmap);
  return result;
}

std::shared_ptr<const ImageData> IGraphics::DecodeImage(const unsigned char* data, int size,
                                                        const std::string& resourceName, int scale)
{
  if (!data || size <= 0) return nullptr;
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes stb return RGBA whatever the file holds, so the buffer is exactly
  // w*h*4 bytes.
  unsigned char* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  if (!pixels) return nullptr;
  auto image = std::make_shared<ImageData>();
  image->width = w;
  image->height = h;
  image->scale = scale;
  image->resourceName = resourceName;
  // The size_t casts keep the byte count from overflowing int on large images; the pixels are
  // copied so the stb buffer can be freed next.
  image->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return image;
}

void IGraphics::ReleaseAPIBitmaps()
{
  for (const auto& entry : mAPIBitmaps)
    if (entry.second) ReleaseBitmap(*entry.second);
  mAPIBitmaps.clear();
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName)
{
  const std::string type = TypeOf(fileName ? fileName : "");
  const unsigned char* data = nullptr;
  int size = 0;
  // The resource type comes from the font file's extension; a null fontID fails before any bytes
  // are read.
  if (!fontID || !GetResourceBytes(fileName, type.c_str(), data, size)) return false;
  return LoadAPIFont(fontID, data, size);
}
} // namespace iplug::igraphics
