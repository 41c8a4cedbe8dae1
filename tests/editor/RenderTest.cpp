// Real pixels: the window's surface after drawing through NanoVG on OSMesa.
#include "EditorFixture.h"

#include "StoredArt.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace iplug::igraphics;

namespace
{
// Mean absolute difference of the channels over a region, in levels.
double MeanDifference(const Image& a, const Image& b, const IRECT& r)
{
  double sum = 0.0;
  int n = 0;
  for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
    for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x, ++n)
      for (int c = 0; c < 3; ++c)
        sum += std::abs(a.At(x, y)[c] - b.At(x, y)[c]);
  return sum / (3.0 * n);
}

class RenderTest : public EditorTest
{
protected:
  Image Capture()
  {
    Image image{UI()->PixelWidth(), UI()->PixelHeight(), UI()->CapturePixels()};
    return image;
  }
};
} // namespace

TEST_F(RenderTest, ScreenshotShowsTheBackgroundAtTheWindowsPixelSize)
{
  Open();
  const std::string path = ::testing::TempDir() + "velmo_editor_screenshot.png";
  ASSERT_TRUE(UI()->Screenshot(path.c_str()));
  Image shot;
  int n = 0;
  unsigned char* p = stbi_load(path.c_str(), &shot.w, &shot.h, &n, 4);
  ASSERT_NE(p, nullptr);
  shot.rgba.assign(p, p + static_cast<size_t>(shot.w) * shot.h * 4);
  stbi_image_free(p);
  std::remove(path.c_str());
  ASSERT_EQ(shot.w, 793);
  ASSERT_EQ(shot.h, 295);

  // Away from the controls each screen pixel is the mean of a 2 x 2 block of the artwork.
  const Image art = StoredArt("\"BG@2X.PNG\"");
  ASSERT_EQ(art.w, 1586);
  double worst = 0.0;
  int checked = 0;
  for (int y = 5; y < 290; y += 7)
    for (int x = 330; x < 370; x += 3, ++checked)
      for (int c = 0; c < 3; ++c)
      {
        const double expected = (art.At(2 * x, 2 * y)[c] + art.At(2 * x + 1, 2 * y)[c] +
                                 art.At(2 * x, 2 * y + 1)[c] + art.At(2 * x + 1, 2 * y + 1)[c]) /
                                4.0;
        worst = std::max(worst, std::abs(expected - shot.At(x, y)[c]));
        EXPECT_EQ(shot.At(x, y)[3], 255);
      }
  EXPECT_GT(checked, 100);
  // Measured: 1 level, from rounding the mean.
  EXPECT_LE(worst, 1.0);
}

TEST_F(RenderTest, KnobRegionChangesBetweenItsMinimumAndMaximum)
{
  IGraphicsWin* ui = Open();
  const Image atMinimum = Capture();
  mPlugin.SetParameterValueFromHost(kHighBoost, 1.0);
  win32::ElapseTime(20);
  const Image atMaximum = Capture();

  EXPECT_GT(MeanDifference(atMinimum, atMaximum, ControlFor(kHighBoost)->GetRECT()), 2.0);
  EXPECT_EQ(MeanDifference(atMinimum, atMaximum, ControlFor(kLowBoost)->GetRECT()), 0.0);
  EXPECT_EQ(MeanDifference(atMinimum, atMaximum, IRECT(330, 0, 370, 295)), 0.0);
  (void)ui;
}

TEST_F(RenderTest, SurfaceFollowsTheScreenScaleAndShowsTheBubble)
{
  Open(192);
  const BYTE* pixels = nullptr;
  int w = 0, h = 0;
  ASSERT_TRUE(win32::GetWindowSurface(EditorWindow(), &pixels, &w, &h));
  EXPECT_EQ(w, 1586);
  EXPECT_EQ(h, 590);

  const Image before = Capture();
  const auto [x, y] = CentreOf(kOversampling);
  Click(x, y);
  const Image after = Capture();
  // The bubble is drawn above the switch: mostly white in a window of pixels at twice the
  // logical position.
  const IRECT above = UI()->GetBubbleControl(0)->GetContentBounds();
  const IRECT inPixels(above.L * 2 + 4, above.T * 2 + 2, above.L * 2 + 20, above.T * 2 + 6);
  EXPECT_GT(MeanDifference(before, after, inPixels), 100.0);
  EXPECT_GT(after.At(static_cast<int>(inPixels.L), static_cast<int>(inPixels.T))[0], 240);
}
