// The graphics factory, opening and closing, the editor's size in the state chunk, the window
// class and the AAX editor object.
#include "EditorFixture.h"

#include "editor/BuildEditorGraphics.h"
#include "config/ModuleEntry.h"

#include "AAX_CEffectGUI_IPLUG.h"
#include "AAX_IEffectGUI.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

using namespace iplug::igraphics;

namespace
{
// The three editor fields at the head of the state chunk, which the helpers below read at byte
// offsets 0, 4 and 8 and replace as one 12-byte block.
struct EditorState
{
  int width, height;
  float scale;
};

// Writes the plugin's current state chunk and reads back its first three fields; the
// value-initialised struct starts each field at zero before the reads.
EditorState EditorFieldsOf(const Velmo& plugin)
{
  iplug::IByteChunk chunk;
  plugin.WriteStateChunk(chunk);
  EditorState s{};
  chunk.Get(&s.width, 0);
  chunk.Get(&s.height, 4);
  chunk.Get(&s.scale, 8);
  return s;
}

// Takes the plugin's own chunk, puts the given fields in place of its first 12 bytes, and reads
// the result back at position 0, so only the editor fields differ from what the plugin wrote. It
// returns ReadStateChunk's result, which the tests compare with 76.
int ReadChunkWithEditorFields(Velmo& plugin, EditorState s)
{
  iplug::IByteChunk chunk;
  plugin.WriteStateChunk(chunk);
  iplug::IByteChunk changed;
  changed.Put(&s.width);
  changed.Put(&s.height);
  changed.Put(&s.scale);
  // Everything after the editor fields is copied unchanged, so the parameter state that follows
  // reads back as the plugin wrote it.
  changed.PutBytes(chunk.GetData() + 12, chunk.Size() - 12);
  return plugin.ReadStateChunk(changed, 0);
}
} // namespace

// One form takes only the plugin, the other is given 793 x 295 at 60 frames per second and scale 1
// explicitly; the loop requires both to build the same context.
TEST_F(EditorTest, BothFactoryFormsMakeTheSameContext)
{
  std::unique_ptr<IGraphics> built(BuildEditorGraphics(mPlugin));
  std::unique_ptr<IGraphics> given(BuildGraphics(mPlugin, 793, 295, 60, 1.f));
  for (const IGraphics* g : {built.get(), given.get()})
  {
    const auto* win = dynamic_cast<const IGraphicsWin*>(g);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->GetDelegate(), &mPlugin);
    EXPECT_EQ(win->Width(), 793);
    EXPECT_EQ(win->Height(), 295);
    EXPECT_EQ(win->FPS(), 60);
    EXPECT_EQ(win->GetDrawScale(), 1.f);
    EXPECT_EQ(win->GetMinScale(), 0.5f);
    EXPECT_EQ(win->GetMaxScale(), 2.f);
    EXPECT_EQ(win->GetScreenScale(), 1.f);
    // The limits are half and twice the default size with halves truncated: 793 / 2 = 396.5 gives
    // 396, 295 / 2 = 147.5 gives 147, and twice gives 1586 x 590.
    EXPECT_EQ(win->GetMinWidth(), 396);
    EXPECT_EQ(win->GetMaxWidth(), 1586);
    EXPECT_EQ(win->GetMinHeight(), 147);
    EXPECT_EQ(win->GetMaxHeight(), 590);
    EXPECT_EQ(win->GetWinModuleHandle(), gModuleHandle);
    EXPECT_NE(gModuleHandle, nullptr);
    // The factory only creates the context; the window and every control come later, when the
    // editor opens.
    EXPECT_EQ(win->GetWindow(), nullptr) << "no window until it opens";
    EXPECT_EQ(win->NControls(), 0);
  }
}

TEST_F(EditorTest, ChunkCarriesTheOpenEditorsSizeAndTheRememberedOneAfterClosing)
{
  // Before any opening, the chunk carries zero in all three fields.
  EditorState s = EditorFieldsOf(mPlugin);
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 0);
  EXPECT_EQ(s.scale, 0.f);

  IGraphicsWin* ui = Open();
  s = EditorFieldsOf(mPlugin);
  EXPECT_EQ(s.width, 793);
  EXPECT_EQ(s.height, 295);
  EXPECT_EQ(s.scale, 1.f);

  // The logical size stays the same, so only the scale field of the chunk changes.
  ui->Resize(793, 295, 1.5f);
  s = EditorFieldsOf(mPlugin);
  EXPECT_EQ(s.scale, 1.5f);

  // Once closed, the chunk reports the last shown size and scale, now taken from the remembered
  // values.
  mPlugin.CloseWindow();
  s = EditorFieldsOf(mPlugin);
  EXPECT_EQ(s.width, 793);
  EXPECT_EQ(s.height, 295);
  EXPECT_EQ(s.scale, 1.5f);
  EXPECT_EQ(mPlugin.GetRememberedEditorScale(), 1.5f);

  // The next opening applies the remembered scale to its new context.
  ui = Open();
  EXPECT_EQ(ui->GetDrawScale(), 1.5f);
  RECT client;
  GetClientRect(EditorWindow(), &client);
  // 793 * 1.5 = 1189.5, truncated to a client width of 1189 pixels.
  EXPECT_EQ(client.right, static_cast<int>(793 * 1.5f));
}

TEST_F(EditorTest, RestoringAStateResizesAnOpenEditorWithinItsLimits)
{
  // The cases run in order against one open editor, so each expected row follows from the one
  // before: the two rows left alone keep 1.25 from the first row.
  const struct
  {
    EditorState restored;
    EditorState expected;
  } cases[] = {
      {{793, 295, 1.25f}, {793, 295, 1.25f}},
      {{0, 0, 0.f}, {793, 295, 1.25f}},     // no editor state: left alone
      {{900, 0, 2.f}, {793, 295, 1.25f}},   // one field zero: left alone
      {{2000, 100, 5.f}, {1586, 147, 2.f}}, // clamped to the limits and to twice the scale
      {{500, 200, 0.1f}, {500, 200, 0.5f}},
  };
  IGraphicsWin* ui = Open();
  for (const auto& c : cases)
  {
    // Reading the chunk resizes the open editor at once, with no reopening.
    EXPECT_EQ(ReadChunkWithEditorFields(mPlugin, c.restored), 76);
    EXPECT_EQ(ui->Width(), c.expected.width);
    EXPECT_EQ(ui->Height(), c.expected.height);
    EXPECT_EQ(ui->GetDrawScale(), c.expected.scale);
  }
  // The last case leaves the panel at 500 x 200; the square is 18 units wide and ends one unit
  // inside the corner, giving 481 = 500 - 19 and 181 = 200 - 19.
  EXPECT_EQ(ui->GetCornerResizer()->GetRECT(), IRECT(481, 181, 499, 199)) << "follows the new size";
  EXPECT_EQ(mPlugin.GetRememberedEditorWidth(), 0) << "an open editor keeps no remembered state";
}

TEST_F(EditorTest, StateRestoredWhileClosedIsAppliedAtTheNextOpening)
{
  // Restored while closed, the 2.0 scale waits for the next opening.
  ReadChunkWithEditorFields(mPlugin, {793, 295, 2.f});
  IGraphicsWin* ui = Open();
  EXPECT_EQ(ui->GetDrawScale(), 2.f);
  mPlugin.CloseWindow();

  // Restoring zeros while closed replaces the remembered 2.0, so the next opening falls back to
  // scale 1.
  ReadChunkWithEditorFields(mPlugin, {0, 0, 0.f});
  ui = Open();
  EXPECT_EQ(ui->GetDrawScale(), 1.f) << "zeros: the default size";
}

TEST_F(EditorTest, NonFiniteScaleInAStateIsNeitherAppliedNorRemembered)
{
  const float inf = std::numeric_limits<float>::infinity();
  // Every case holds a non-finite scale: two kinds of NaN and both infinities.
  const EditorState cases[] = {
      {900, 400, std::numeric_limits<float>::quiet_NaN()},
      {-1, -1, std::bit_cast<float>(0xFFFFFFFFu)}, // a chunk of 0xFF bytes
      {900, 400, inf},
      {900, 400, -inf},
  };
  // Checks the logical size and draw scale, and that the window's client area is their product
  // truncated to whole pixels.
  const auto expectWindow = [this](IGraphicsWin* ui, int width, int height, float scale)
  {
    EXPECT_EQ(ui->Width(), width);
    EXPECT_EQ(ui->Height(), height);
    EXPECT_EQ(ui->GetDrawScale(), scale);
    RECT client;
    GetClientRect(EditorWindow(), &client);
    EXPECT_EQ(client.right, static_cast<int>(width * scale));
    EXPECT_EQ(client.bottom, static_cast<int>(height * scale));
  };
  for (const EditorState& c : cases)
  {
    SCOPED_TRACE(c.scale);
    // Each case opens afresh at scale 1.5, so a rejected restore shows as the window staying at
    // 1.5.
    IGraphicsWin* ui = Open();
    ui->Resize(793, 295, 1.5f);
    EXPECT_EQ(ReadChunkWithEditorFields(mPlugin, c), 76);
    expectWindow(ui, 793, 295, 1.5f); // open: left as it was

    mPlugin.CloseWindow();
    EXPECT_EQ(ReadChunkWithEditorFields(mPlugin, c), 76);
    // Closing remembered 1.5; the non-finite restore clears it to 0 instead of storing the value
    // read.
    EXPECT_EQ(mPlugin.GetRememberedEditorScale(), 0.f);
    expectWindow(Open(), 793, 295, 1.f); // closed: the next opening takes the default size
    mPlugin.CloseWindow();
  }
}

// A chunk may hold any finite editor fields. Restored while the editor is closed they are kept
// as read; the next opening applies them only when all three are non-zero (minus zero counts as
// zero), and then within 396 x 147 to 1586 x 590 logical pixels and half to twice the created
// scale of 1.0.
TEST_F(EditorTest, FiniteStateOutsideTheLimitsRestoredWhileClosedOpensWithinThem)
{
  const int intMax = std::numeric_limits<int>::max(), intMin = std::numeric_limits<int>::min();
  const float floatMax = std::numeric_limits<float>::max();
  const float denormal = std::numeric_limits<float>::denorm_min();
  const struct
  {
    EditorState restored;
    EditorState opened;
  } cases[] = {
      {{-1, -1, 1.f}, {396, 147, 1.f}},
      {{-793, -295, -1.f}, {396, 147, 0.5f}},
      {{intMin, intMin, -floatMax}, {396, 147, 0.5f}},
      {{intMax, intMax, floatMax}, {1586, 590, 2.f}},
      {{100000, 100000, 1e30f}, {1586, 590, 2.f}},
      {{395, 591, 2.0001f}, {396, 590, 2.f}}, // just past each limit
      {{1587, 146, 0.4999f}, {1586, 147, 0.5f}},
      {{900, 400, denormal}, {900, 400, 0.5f}},
      {{900, 400, -denormal}, {900, 400, 0.5f}},
      {{900, 400, std::numeric_limits<float>::min()}, {900, 400, 0.5f}},
      {{intMin, 400, -denormal}, {396, 400, 0.5f}},
      // A zero field: the default size, however far out the others lie.
      {{0, intMax, 5.f}, {793, 295, 1.f}},
      {{intMin, 0, -3.f}, {793, 295, 1.f}},
      {{-5, 5, 0.f}, {793, 295, 1.f}},
      {{15860, 5900, -0.f}, {793, 295, 1.f}},
      {{0, 0, denormal}, {793, 295, 1.f}},
      {{0, -1, -floatMax}, {793, 295, 1.f}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message()
                 << c.restored.width << " x " << c.restored.height << " at " << c.restored.scale);
    // Each case begins with the editor closed, from the zeros restored at the end of the case
    // before.
    ASSERT_EQ(mPlugin.GetUI(), nullptr);
    EXPECT_EQ(ReadChunkWithEditorFields(mPlugin, c.restored), 76);
    EXPECT_EQ(mPlugin.GetRememberedEditorWidth(), c.restored.width) << "kept as read";
    EXPECT_EQ(mPlugin.GetRememberedEditorHeight(), c.restored.height);
    // Bit patterns are compared because == treats minus zero and zero as equal, and these cases
    // depend on the sign and on denormals being kept exactly.
    EXPECT_EQ(std::bit_cast<uint32_t>(mPlugin.GetRememberedEditorScale()),
              std::bit_cast<uint32_t>(c.restored.scale));

    IGraphicsWin* ui = Open();
    EXPECT_EQ(ui->Width(), c.opened.width);
    EXPECT_EQ(ui->Height(), c.opened.height);
    EXPECT_EQ(ui->GetDrawScale(), c.opened.scale);
    EXPECT_TRUE(ui->Width() >= 396 && ui->Width() <= 1586) << ui->Width();
    EXPECT_TRUE(ui->Height() >= 147 && ui->Height() <= 590) << ui->Height();
    EXPECT_TRUE(std::isfinite(ui->GetDrawScale()) && ui->GetDrawScale() >= 0.5f &&
                ui->GetDrawScale() <= 2.f)
        << ui->GetDrawScale();
    RECT client;
    GetClientRect(EditorWindow(), &client);
    EXPECT_EQ(client.right, static_cast<int>(c.opened.width * c.opened.scale));
    EXPECT_EQ(client.bottom, static_cast<int>(c.opened.height * c.opened.scale));

    // What the editor closes with is what it showed, not what the chunk held.
    mPlugin.CloseWindow();
    // Closing remembers the clamped values that were shown, for example 396 x 147 at 0.5 for a
    // restore of -793 x -295 at -1.
    EXPECT_EQ(mPlugin.GetRememberedEditorWidth(), c.opened.width);
    EXPECT_EQ(mPlugin.GetRememberedEditorHeight(), c.opened.height);
    EXPECT_EQ(mPlugin.GetRememberedEditorScale(), c.opened.scale);
    // Without this the remembered values of this case would carry into the next one.
    ReadChunkWithEditorFields(mPlugin, {0, 0, 0.f}); // the next case starts from nothing
  }
}

TEST_F(EditorTest, WindowClassLivesWhileAnyEditorWindowIsOpen)
{
  // Two editors open at once share one registration of the window class; it is unregistered only
  // when the last of them closes and registered again at the next opening.
  const long registrations = win32::WindowClassRegistrations();
  const int windows = win32::LiveWindowCount();
  RecordingVelmo second;
  Open();
  second.OpenWindow(mParent);
  EXPECT_EQ(win32::WindowClassRegistrations(), registrations + 1);
  EXPECT_TRUE(win32::IsWindowClassRegistered("IPlugWndClass"));
  EXPECT_EQ(win32::LiveWindowCount(), windows + 2);
  // The open editor window has a surface to draw on.
  EXPECT_NE(win32::GetWindowSurface(EditorWindow(), nullptr, nullptr, nullptr), false);

  mPlugin.CloseWindow();
  EXPECT_TRUE(win32::IsWindowClassRegistered("IPlugWndClass"));
  second.CloseWindow();
  EXPECT_FALSE(win32::IsWindowClassRegistered("IPlugWndClass"));
  EXPECT_EQ(win32::LiveWindowCount(), windows);

  Open();
  EXPECT_EQ(win32::WindowClassRegistrations(), registrations + 2);
}

TEST_F(EditorTest, ClosingDuringADragReleasesCaptureAndPointer)
{
  Open();
  const int shown = win32::CursorDisplayCount();
  // A press on the Atten knob starts a drag and captures the mouse; closing in the middle of the
  // drag must release the capture and bring the cursor display count back to its value before the
  // press.
  const auto [x, y] = CentreOf(kAtten);
  MouseDown(x, y);
  ASSERT_EQ(GetCapture(), EditorWindow());
  mPlugin.CloseWindow();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(win32::CursorDisplayCount(), shown);
  win32::ElapseTime(100); // no timer of the closed editor fires
}

TEST_F(EditorTest, AAXEditorObjectOpensAndClosesThePluginsEditor)
{
  // Create returns the object's IACFUnknown; the test keeps only the reference that QueryInterface
  // returns with the interface and releases the first one, leaving gui to be released at the end.
  IACFUnknown* unknown = iplug::AAX_CEffectGUI_IPLUG::Create();
  ASSERT_NE(unknown, nullptr);
  AAX_IEffectGUI* gui = nullptr;
  ASSERT_EQ(unknown->QueryInterface(AAX_IID_EffectGUI, reinterpret_cast<void**>(&gui)),
            AAX_SUCCESS);
  unknown->Release();

  // Before any window exists, the view size is the logical default.
  ASSERT_EQ(gui->Initialize(static_cast<AAX_IEffectParameters*>(&mPlugin)), AAX_SUCCESS);
  std::int32_t w = 0, h = 0;
  gui->GetViewSize(&w, &h);
  EXPECT_EQ(w, 793);
  EXPECT_EQ(h, 295);

  // The parent is set to 192 dpi before the container is given, so the editor opens as the
  // parent's first child at that screen scale.
  win32::SetWindowDpi(mParent, 192);
  gui->SetViewContainer(mParent);
  ASSERT_NE(UI(), nullptr);
  EXPECT_EQ(win32::FirstChildWindow(mParent), EditorWindow());
  EXPECT_EQ(UI()->NControls(), 9);
  UI()->Resize(793, 295, 1.5f);
  gui->GetViewSize(&w, &h);
  // The view size follows the draw scale only, not the 192-dpi screen scale: 793 * 1.5 = 1189 and
  // 295 * 1.5 = 442.5, truncated to 442.
  EXPECT_EQ(w, static_cast<int>(793 * 1.5f));
  EXPECT_EQ(h, static_cast<int>(295 * 1.5f));

  // A null container closes the editor, and closing remembers its 1.5 scale.
  gui->SetViewContainer(nullptr);
  EXPECT_EQ(mPlugin.GetUI(), nullptr);
  EXPECT_EQ(win32::FirstChildWindow(mParent), nullptr);
  EXPECT_EQ(mPlugin.GetRememberedEditorScale(), 1.5f);

  // Uninitialize also closes an editor that is still open, before the object is released.
  gui->SetViewContainer(mParent);
  EXPECT_NE(UI(), nullptr);
  gui->Uninitialize();
  EXPECT_EQ(mPlugin.GetUI(), nullptr);
  gui->Release();
}
