// Two instances' editors open at once: the artwork is decoded once and shared, while each
// editor draws it from textures of its own GL context.
#include "EditorFixture.h"

#include "IBitmapBase.h"

#include <memory>
#include <vector>

using namespace iplug::igraphics;

namespace
{
// The image each control of the panel draws, in list order.
std::vector<const APIBitmap*> ImagesOf(const IGraphics& ui)
{
  std::vector<const APIBitmap*> images;
  for (int i = 0; i < ui.NControls(); ++i)
  {
    const auto* bitmapControl = dynamic_cast<const IBitmapBase*>(ui.GetControl(i));
    images.push_back(bitmapControl ? bitmapControl->GetBitmap().GetAPIBitmap() : nullptr);
  }
  return images;
}

void ExpectSharedPixelsOwnImages(const IGraphics& a, const IGraphics& b)
{
  const std::vector<const APIBitmap*> first = ImagesOf(a), second = ImagesOf(b);
  ASSERT_EQ(first.size(), 9u);
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i)
  {
    SCOPED_TRACE(i);
    ASSERT_NE(first[i], nullptr);
    ASSERT_NE(second[i], nullptr);
    EXPECT_EQ(first[i]->GetImageData(), second[i]->GetImageData()) << "decoded once";
    EXPECT_NE(first[i], second[i]) << "each editor's image is its own";
  }
}
} // namespace

TEST_F(EditorTest, TwoInstancesEditorsShareTheDecodedArtwork)
{
  RecordingVelmo second;
  const HWND secondParent = MakeParentWindow();
  IGraphicsWin* mine = Open();
  second.OpenWindow(secondParent);
  auto* theirs = dynamic_cast<IGraphicsWin*>(second.GetUI());
  ASSERT_NE(theirs, nullptr);
  ExpectSharedPixelsOwnImages(*mine, *theirs);
  // The five knobs draw one artwork.
  EXPECT_EQ(ImagesOf(*mine)[2], ImagesOf(*mine)[6]);

  const std::vector<unsigned char> pixels = mine->CapturePixels();
  EXPECT_EQ(theirs->CapturePixels(), pixels) << "both editors draw the same panel";

  // Closing one editor releases its textures only: the other still draws the whole panel, and
  // a new opening takes the pixels the open editor holds.
  mPlugin.CloseWindow();
  EXPECT_EQ(theirs->CapturePixels(), pixels);
  const std::shared_ptr<const ImageData> background = ImagesOf(*theirs)[0]->GetImageData();
  mine = Open();
  EXPECT_EQ(ImagesOf(*mine)[0]->GetImageData(), background);
  EXPECT_EQ(mine->CapturePixels(), pixels);

  second.CloseWindow();
  EXPECT_EQ(mine->CapturePixels(), pixels);
  DestroyWindow(secondParent);
}
