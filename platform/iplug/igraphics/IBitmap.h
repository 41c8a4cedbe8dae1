#pragma once

#include <string>
#include <utility>

namespace iplug
{
namespace igraphics
{
// A decoded image held by the drawing back end, in pixels at the scale its artwork was made
// for. Owned by the graphics context's image store.
class APIBitmap
{
public:
  APIBitmap(int image, int width, int height, int scale, std::string resourceName)
      : mImage(image), mWidth(width), mHeight(height), mScale(scale),
        mResourceName(std::move(resourceName))
  {
  }

  int GetImage() const { return mImage; } // the back end's image handle
  int W() const { return mWidth; }
  int H() const { return mHeight; }
  int GetScale() const { return mScale; }
  // The resource it was decoded from, e.g. "BG@2x.png".
  const std::string& GetResourceName() const { return mResourceName; }

private:
  int mImage;
  int mWidth, mHeight;
  int mScale;
  std::string mResourceName;
};

// What a bitmap load returns: the image, its logical size, its frames and the name it was
// loaded under. An empty handle (no image, no frames) stands for a failed load.
class IBitmap
{
public:
  IBitmap() = default;
  IBitmap(const APIBitmap* bitmap, int nFrames, bool framesAreHorizontal, std::string name)
      : mBitmap(bitmap), mW(bitmap->W() / bitmap->GetScale()), mH(bitmap->H() / bitmap->GetScale()),
        mN(nFrames), mFramesAreHorizontal(framesAreHorizontal), mName(std::move(name))
  {
  }

  bool IsValid() const { return mBitmap && mN > 0; }
  const APIBitmap* GetAPIBitmap() const { return mBitmap; }
  int W() const { return mW; }
  int H() const { return mH; }
  int N() const { return mN; }
  bool GetFramesAreHorizontal() const { return mFramesAreHorizontal; }
  // A frame's logical size; 0 x 0 for an empty handle.
  int FW() const { return mN > 0 ? (mFramesAreHorizontal ? mW / mN : mW) : 0; }
  int FH() const { return mN > 0 ? (mFramesAreHorizontal ? mH : mH / mN) : 0; }
  const std::string& GetName() const { return mName; }

private:
  const APIBitmap* mBitmap = nullptr;
  int mW = 0, mH = 0;
  int mN = 0;
  bool mFramesAreHorizontal = false;
  std::string mName;
};
} // namespace igraphics
} // namespace iplug
