// The display-scale function and what the window layer does with it.
#include "EditorFixture.h"

#include "editor/GetWindowDpiScale.h"

using namespace iplug::igraphics;

// Scale is the window's dpi divided by 96, so 144 gives 1.5 and 72 gives 0.75.
TEST(GetWindowDpiScale, IsTheWindowsDpiOverNinetySix)
{
  const struct
  {
    UINT dpi;
    float scale;
  } cases[] = {{96, 1.f}, {120, 1.25f}, {144, 1.5f}, {192, 2.f}, {288, 3.f}, {72, 0.75f}};
  // A plain static window only carries a dpi for the function to read.
  HWND window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  for (const auto& c : cases)
  {
    win32::SetWindowDpi(window, c.dpi);
    EXPECT_EQ(GetWindowDpiScale(window), c.scale) << c.dpi << " dpi";
  }
  DestroyWindow(window);
}

// At 120 or 144 dpi the window opens at scale 1; the 15 ms tick then applies 1.25 or 1.5. The
// client size is the 793 x 295 logical size times the scale, truncated: 1.25 gives 991 x 368.
TEST_F(EditorTest, OpeningUsesTheWholeNumberPartAndATickTheFractionalScale)
{
  const struct
  {
    UINT dpi;
    float atOpening, afterTick;
  } cases[] = {{96, 1.f, 1.f}, {120, 1.f, 1.25f}, {144, 1.f, 1.5f}, {192, 2.f, 2.f}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi");
    IGraphicsWin* ui = Open(c.dpi);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetScreenScale(), c.atOpening);
    RECT client;
    GetClientRect(EditorWindow(), &client);
    EXPECT_EQ(client.right, static_cast<int>(793 * c.atOpening));
    EXPECT_EQ(client.bottom, static_cast<int>(295 * c.atOpening));

    win32::ElapseTime(15);
    EXPECT_EQ(ui->GetScreenScale(), c.afterTick);
    GetClientRect(EditorWindow(), &client);
    EXPECT_EQ(client.right, static_cast<int>(793 * c.afterTick));
    EXPECT_EQ(client.bottom, static_cast<int>(295 * c.afterTick));
    EXPECT_EQ(ui->Width(), 793) << "the logical size stays";
    mPlugin.CloseWindow();
  }
}

TEST_F(EditorTest, AScaleChangeWaitsWhileADragHoldsTheCapture)
{
  IGraphicsWin* ui = Open();
  const auto [x, y] = CentreOf(kHighBoost);
  // The press holds the mouse capture, so the dpi change to 192 must not apply until the release,
  // after which one tick brings scale 2.
  MouseDown(x, y);
  win32::SetWindowDpi(mParent, 192);
  win32::ElapseTime(100);
  EXPECT_EQ(ui->GetScreenScale(), 1.f);
  MouseUp(x, y);
  win32::ElapseTime(15);
  EXPECT_EQ(ui->GetScreenScale(), 2.f);
}

TEST_F(EditorTest, TwoInstancesShareOneLookupOfTheSystemFunction)
{
  // This process never loses the function, so one lookup serves every editor in it.
  RecordingVelmo second;
  HWND otherParent = MakeParentWindow();
  // Each editor reads its own parent's dpi, 144 for the first and 120 for the second, yet the
  // system function is looked up only once.
  win32::SetWindowDpi(otherParent, 120);
  Open(144);
  second.OpenWindow(otherParent);
  win32::ElapseTime(50);
  EXPECT_EQ(UI()->GetScreenScale(), 1.5f);
  EXPECT_EQ(second.GetUI()->GetScreenScale(), 1.25f);
  EXPECT_NE(second.GetUI(), UI());
  EXPECT_EQ(win32::ProcAddressLookups("GetDpiForWindow"), 1);
  second.CloseWindow();
  DestroyWindow(otherParent);
}
