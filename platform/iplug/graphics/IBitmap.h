#pragma once

#include "ImageStore.h"

#include <memory>
#include <string>
#include <utility>

namespace iplug
{
namespace igraphics
{
// An image as one graphics context draws it: the back end's image (a texture of the context's
// own GL context) made from the shared decoded pixels, in pixels at the scale its artwork was
// made for. Owned by the graphics context, released with its drawing context; the pixels it
// holds are shared with the other contexts through the image store.
class APIBitmap
{
public:
  APIBitmap(int image, std::shared_ptr<const ImageData> data)
      : mImage(image), mData(std::move(data))
  {
  }

  int GetImage() const { return mImage; } // the back end's image handle
  int W() const { return mData->width; }
  int H() const { return mData->height; }
  int GetScale() const { return mData->scale; }
  // The resource it was decoded from, e.g. "BG@2x.png".
  const std::string& GetResourceName() const { return mData->resourceName; }
  const std::shared_ptr<const ImageData>& GetImageData() const { return mData; }

private:
  int mImage;
  std::shared_ptr<const ImageData> mData;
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
