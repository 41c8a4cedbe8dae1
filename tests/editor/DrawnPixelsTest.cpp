// The drawn pixels of the chosen frames, the corner resizer and the bubble's text, at a screen
// scale of 2, where one pixel of the window is one pixel of the stored artwork.
#include "EditorFixture.h"

#include "StoredArt.h"

#include "IBitmapBase.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace iplug::igraphics;

namespace
{
// Largest channel difference between the window's pixels over a region and the given frame of
// an artwork (frames stacked vertically, each frameH pixels high) laid over the background at
// the same place. The region is in window pixels; its top-left shows the frame's top-left.
int WorstFrameError(const Image& shot, const Image& background, const Image& art, int frameH,
                    int frame, int left, int top, int width, int height)
{
  int worst = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
    {
      const unsigned char* fg = art.At(x, (frame - 1) * frameH + y);
      const unsigned char* bg = background.At(left + x, top + y);
      const unsigned char* got = shot.At(left + x, top + y);
      for (int c = 0; c < 3; ++c)
      {
        const double expected = (fg[c] * fg[3] + bg[c] * (255.0 - fg[3])) / 255.0;
        worst = std::max(worst, static_cast<int>(std::lround(std::abs(expected - got[c]))));
      }
    }
  return worst;
}

// Measured: the drawn frames differ from the artwork laid over the background by at most 1
// level (the blend rounds); a neighbouring frame differs by 200 levels or more.
constexpr int kFrameTolerance = 1;

class DrawnPixelsTest : public EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    Open(192);
    ASSERT_EQ(UI()->GetScreenScale(), 2.f);
    mBackground = StoredArt("\"BG@2X.PNG\"");
    ASSERT_EQ(mBackground.w, 1586);
  }

  Image Capture() const
  {
    return Image{UI()->PixelWidth(), UI()->PixelHeight(), UI()->CapturePixels()};
  }

  Image mBackground;
};

struct FrameCase
{
  double value; // normalised, mostly between two frames
  int frame;    // 1-based, the nearest one
};

struct ArtworkCase
{
  const char* name;
  int paramIdx;
  const char* stored;
  int frames;
  int frameW, frameH; // in pixels of the artwork
  int drawnW, drawnH; // in pixels of the window: the logical frame at scale 2
  std::vector<FrameCase> values;
};
} // namespace

TEST_F(DrawnPixelsTest, EachControlDrawsTheArtworkFrameNearestItsValue)
{
  const ArtworkCase cases[] = {
      {"High Boost",
       kHighBoost,
       "\"HLO@2X.PNG\"",
       51,
       178,
       178,
       178,
       178,
       {{0.0, 1},
        {0.0099, 1},
        {0.0101, 2},
        {0.5, 26},
        {0.517, 27},
        {0.523, 27},
        {0.991, 51},
        {1.0, 51}}},
      {"Atten", kAtten, "\"HLO@2X.PNG\"", 51, 178, 178, 178, 178, {{0.2139, 12}, {0.7461, 38}}},
      {"Gain",
       kGain,
       "\"GAIN@2X.PNG\"",
       11,
       264,
       264,
       264,
       264,
       {{0.0, 1}, {0.44, 5}, {0.46, 6}, {0.5, 6}, {0.96, 11}, {1.0, 11}}},
      // 257 x 33 pixels a frame, drawn as 128 x 16 logical pixels: the first 256 x 32 of each.
      {"Oversampling",
       kOversampling,
       "\"OVER@2X.PNG\"",
       2,
       257,
       33,
       256,
       32,
       {{0.0, 1}, {0.49, 1}, {0.51, 2}, {1.0, 2}}},
      {"Bypass",
       kBypass,
       "\"BYPASS@2X.PNG\"",
       2,
       122,
       266,
       122,
       266,
       {{0.3, 1}, {0.7, 2}, {1.0, 2}}},
  };
  for (const auto& c : cases)
  {
    const Image art = StoredArt(c.stored);
    ASSERT_EQ(art.w, c.frameW) << c.name;
    ASSERT_EQ(art.h, c.frameH * c.frames) << c.name;
    const IControl* control = ControlFor(c.paramIdx);
    const int left = static_cast<int>(control->GetRECT().L) * 2;
    const int top = static_cast<int>(control->GetRECT().T) * 2;
    for (const FrameCase& v : c.values)
    {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(v.value));
      mPlugin.SendParameterValueFromDelegate(c.paramIdx, v.value, true);
      EXPECT_EQ(dynamic_cast<const IBitmapBase*>(control)->GetFrameForValue(v.value), v.frame);
      const Image shot = Capture();
      EXPECT_LE(
          WorstFrameError(shot, mBackground, art, c.frameH, v.frame, left, top, c.drawnW, c.drawnH),
          kFrameTolerance)
          << "frame " << v.frame;
      // The neighbours look different, so the frame is told apart.
      for (int other : {v.frame - 1, v.frame + 1})
      {
        if (other < 1 || other > c.frames) continue;
        EXPECT_GT(
            WorstFrameError(shot, mBackground, art, c.frameH, other, left, top, c.drawnW, c.drawnH),
            50)
            << "frame " << other;
      }
    }
  }
}

TEST_F(DrawnPixelsTest, CornerResizerIsATriangleInTheBottomRightCornerInItsColour)
{
  // The window pixel at (px, py) covers the logical square from (px / 2, py / 2); the resizer's
  // triangle has the corners (774, 294), (792, 276), (792, 294).
  const auto check = [&](const Image& shot, int alpha, const char* state)
  {
    SCOPED_TRACE(state);
    int inside = 0, outside = 0, worst = 0;
    for (int py = 2 * 270; py < 590; ++py)
      for (int px = 2 * 768; px < 1586; ++px)
      {
        const float x = (px + 0.5f) / 2.f, y = (py + 0.5f) / 2.f;
        // Distance in logical pixels from the nearest edge, positive inside.
        const float d = std::min({792.f - x, 294.f - y, (x + y - 1068.f) / std::sqrt(2.f)});
        if (std::abs(d) < 0.5f) continue; // the anti-aliased edge, a pixel of the window wide
        const unsigned char* bg = mBackground.At(px, py);
        const unsigned char* got = shot.At(px, py);
        for (int c = 0; c < 3; ++c)
        {
          const double expected = d > 0 ? bg[c] * (255.0 - alpha) / 255.0 : bg[c];
          worst = std::max(worst, static_cast<int>(std::lround(std::abs(expected - got[c]))));
        }
        ++(d > 0 ? inside : outside);
      }
    EXPECT_GT(inside, 400);
    EXPECT_GT(outside, 400);
    // Measured: exact; one level is left for rounding the blend.
    EXPECT_LE(worst, 1);
  };
  check(Capture(), 10, "at rest");
  MouseMove(783.f, 290.f);
  check(Capture(), 255, "pointer over it");
  MouseDown(783.f, 290.f);
  check(Capture(), 255, "dragged");
}

TEST_F(DrawnPixelsTest, BubbleTextIsUprightBlackAndCentredInTheWhiteBox)
{
  const auto [x, y] = CentreOf(kOversampling);
  Click(x, y);
  ASSERT_EQ(UI()->GetBubbleControl(0)->GetText(), "Oversampling On");
  const Image shot = Capture();
  const IRECT content = UI()->GetBubbleControl(0)->GetContentBounds();

  int inkL = 1 << 20, inkR = -1, inkT = 1 << 20, inkB = -1, darkest = 255, worstGrey = 0;
  for (int py = static_cast<int>(content.T * 2); py < static_cast<int>(content.B * 2); ++py)
    for (int px = static_cast<int>(content.L * 2); px < static_cast<int>(content.R * 2); ++px)
    {
      const unsigned char* p = shot.At(px, py);
      // Black anti-aliased on white: every pixel is a grey.
      worstGrey = std::max({worstGrey, std::abs(p[0] - p[1]), std::abs(p[1] - p[2])});
      darkest = std::min<int>(darkest, std::max({p[0], p[1], p[2]}));
      if (p[0] < 128)
      {
        inkL = std::min(inkL, px);
        inkR = std::max(inkR, px);
        inkT = std::min(inkT, py);
        inkB = std::max(inkB, py);
      }
    }
  EXPECT_LE(worstGrey, 1);
  EXPECT_LE(darkest, 2) << "the text is black"; // measured: 0
  ASSERT_GE(inkR, inkL);
  // Upright: one line of text, far wider than high.
  EXPECT_GT(inkR - inkL, 4 * (inkB - inkT));
  // Centred on the content area (measured: half a pixel across, one and a half down, where the
  // font's ascent and descent differ).
  EXPECT_NEAR((inkL + inkR + 1) / 2.0, content.MW() * 2, 1.5);
  EXPECT_NEAR((inkT + inkB + 1) / 2.0, content.MH() * 2, 3.0);
}
