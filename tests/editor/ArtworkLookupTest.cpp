// The order in which a bitmap's names are tried, seen through a module of the test's own that
// holds "BG.png" at several scales (each candidate is a different stored image, so the one
// taken shows by its size).
#include "EditorFixture.h"

#include "editor/BuildEditorGraphics.h"
#include "config/ModuleEntry.h"

#include "IBitmapBase.h"

#include <map>
#include <string>

using namespace iplug::igraphics;

namespace
{
const Win32Resource& RealResource(const char* storedName)
{
  const Win32ResourceTable& table = *gModuleHandle->resources;
  for (size_t i = 0; i < table.count; ++i)
    if (std::string(table.entries[i].name) == storedName) return table.entries[i];
  ADD_FAILURE() << storedName << " is not stored";
  return table.entries[0];
}

// Pixel widths of the images that stand in for "BG.png" at each scale.
const std::map<int, int> kPixelWidth = {{1, 257}, {2, 1586}, {3, 264}, {4, 122}};

// A module whose only bitmap is "BG.png", stored at the given scales, and the real font.
struct LookupModule
{
  explicit LookupModule(const std::vector<int>& scales)
  {
    static const char* const kName[] = {nullptr, "\"BG.PNG\"", "\"BG@2X.PNG\"", "\"BG@3X.PNG\"",
                                        "\"BG@4X.PNG\""};
    // Real images of different sizes, one for each scale.
    static const char* const kImage[] = {nullptr, "\"OVER@2X.PNG\"", "\"BG@2X.PNG\"",
                                         "\"GAIN@2X.PNG\"", "\"BYPASS@2X.PNG\""};
    for (int scale : scales)
    {
      Win32Resource entry = RealResource(kImage[scale]);
      entry.name = kName[scale];
      entries.push_back(entry);
    }
    entries.push_back(RealResource("\"ROBOTO-REGULAR.TTF\""));
    table = Win32ResourceTable{entries.data(), entries.size()};
    module = HINSTANCE__{"lookup", &table};
  }

  std::vector<Win32Resource> entries;
  Win32ResourceTable table{};
  HINSTANCE__ module{};
};

class ArtworkLookupTest : public EditorTest
{
protected:
  IGraphicsWin* OpenWith(LookupModule& fixture, UINT dpi = 96)
  {
    mPlugin.mMakeGraphicsFunc = [this, &fixture]
    {
      IGraphics* g = BuildEditorGraphics(mPlugin);
      static_cast<IGraphicsWin*>(g)->SetWinModuleHandle(&fixture.module);
      return g;
    };
    return Open(dpi);
  }

  // The scale of the stored image that the lookup took, checked against its size; 0 for none.
  static int ScaleTaken(const IBitmap& bitmap)
  {
    const APIBitmap* image = bitmap.GetAPIBitmap();
    if (!bitmap.IsValid() || !image) return 0;
    const int scale = image->GetScale();
    EXPECT_EQ(image->W(), kPixelWidth.at(scale)) << "the image stored for scale " << scale;
    EXPECT_EQ(bitmap.W(), image->W() / scale) << "logical width";
    EXPECT_EQ(bitmap.GetName(), "BG.png");
    const std::string expectedName =
        scale == 1 ? "BG.png" : "BG@" + std::to_string(scale) + "x.png";
    EXPECT_EQ(image->GetResourceName(), expectedName);
    return scale;
  }
};
} // namespace

TEST_F(ArtworkLookupTest, TheTargetScaleIsTriedFirstThenTheOthersInTheirOrder)
{
  // Order of the names tried: target 1: 1, 3, 2; 2: 2, 3, 1; 3: 3, 2, 1; 4 and above: the
  // target, then 3, 2, 1.
  const struct
  {
    std::vector<int> stored;
    int taken[5]; // at target scales 1 to 5
  } cases[] = {
      {{1, 2}, {1, 2, 2, 2, 2}},    {{1, 3}, {1, 3, 3, 3, 3}},       {{2, 3}, {3, 2, 3, 3, 3}},
      {{1, 2, 3}, {1, 2, 3, 3, 3}}, {{1, 2, 3, 4}, {1, 2, 3, 4, 3}}, {{1, 4}, {1, 1, 1, 4, 1}},
      {{1}, {1, 1, 1, 1, 1}},       {{2}, {2, 2, 2, 2, 2}},
  };
  for (const auto& c : cases)
  {
    std::string stored;
    for (int s : c.stored)
      stored += " " + std::to_string(s);
    SCOPED_TRACE("stored at scales" + stored);
    LookupModule fixture(c.stored);
    IGraphicsWin* ui = OpenWith(fixture);
    ASSERT_NE(ui, nullptr);
    for (int target = 1; target <= 5; ++target)
      EXPECT_EQ(ScaleTaken(ui->LoadBitmap("BG.png", 1, false, target)), c.taken[target - 1])
          << "at target scale " << target;
    mPlugin.CloseWindow();
  }
}

TEST_F(ArtworkLookupTest, WithoutATargetTheScreenScaleRoundedUpIsTheTarget)
{
  const struct
  {
    UINT dpi;
    std::vector<int> stored;
    int taken;
  } cases[] = {
      {96, {1, 2}, 1},     // target 1
      {120, {1, 2}, 2},    // 1.25 rounds up to 2
      {144, {1, 3}, 3},    // 1.5: target 2, then 3 before 1
      {192, {1, 2, 3}, 2}, // target 2
      {288, {1, 2, 3}, 3}, // target 3
      {288, {1, 2}, 2},    // target 3: 2 before 1
      {96, {2, 3}, 3},     // target 1: 3 before 2
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi");
    LookupModule fixture(c.stored);
    IGraphicsWin* ui = OpenWith(fixture, c.dpi);
    ASSERT_NE(ui, nullptr);
    win32::ElapseTime(15); // the display tick brings the fractional scale
    ASSERT_EQ(ui->GetScreenScale(), c.dpi / 96.f);
    EXPECT_EQ(ScaleTaken(ui->LoadBitmap("BG.png", 1, false, 0)), c.taken);
    mPlugin.CloseWindow();
  }
}

TEST_F(ArtworkLookupTest, TheLayoutsBackgroundIsTakenAtTheScreensScale)
{
  LookupModule fixture({1, 2});
  IGraphicsWin* ui = OpenWith(fixture);
  ASSERT_GE(ui->NControls(), 1);
  const auto* background = dynamic_cast<const IBitmapBase*>(ui->GetControl(0));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(ScaleTaken(background->GetBitmap()), 1);
  mPlugin.CloseWindow();

  ui = OpenWith(fixture, 192);
  background = dynamic_cast<const IBitmapBase*>(ui->GetControl(0));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(ScaleTaken(background->GetBitmap()), 2);
}
