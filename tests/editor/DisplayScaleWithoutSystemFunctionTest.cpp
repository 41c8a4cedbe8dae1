// A system whose "user32.dll" lacks GetDpiForWindow. Its own program: the display-scale
// function keeps what it finds for the life of the process.
#include "EditorFixture.h"

#include "editor/GetWindowDpiScale.h"

using namespace iplug::igraphics;

class NoDpiFunctionTest : public EditorTest
{
protected:
  void SetUp() override
  {
    win32::RemoveProcAddress("user32.dll", "GetDpiForWindow");
    EditorTest::SetUp();
  }
};

TEST_F(NoDpiFunctionTest, EveryCallReturnsOneAndLooksAgain)
{
  win32::SetWindowDpi(mParent, 192);
  for (int call = 1; call <= 3; ++call)
  {
    const long loads = win32::LibraryLoads("user32.dll");
    const long lookups = win32::ProcAddressLookups("GetDpiForWindow");
    EXPECT_EQ(GetWindowDpiScale(mParent), 1.f);
    EXPECT_EQ(win32::LibraryLoads("user32.dll"), loads + 1);
    EXPECT_EQ(win32::ProcAddressLookups("GetDpiForWindow"), lookups + 1);
  }
}

TEST_F(NoDpiFunctionTest, TheEditorRunsAtScreenScaleOne)
{
  IGraphicsWin* ui = Open(192);
  ASSERT_NE(ui, nullptr);
  win32::ElapseTime(100);
  EXPECT_EQ(ui->GetScreenScale(), 1.f);
  EXPECT_EQ(ui->CapturePixels().size(), 793u * 295u * 4u);
}
