// velmo-host editor: opens the editor of a new instance in a parent window of the chosen dpi,
// sets parameters by the host's road, performs pointer gestures on the editor's window and
// writes what the window shows as a PNG file.
#include "host/AtomicFile.h"
#include "host/AudioStream.h"
#include "host/CommandSupport.h"
#include "host/Commands.h"
#include "host/Options.h"
#include "host/ParameterSettings.h"
#include "host/PluginInstance.h"

#include "AAX_IEffectGUI.h"

#include <windows.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::host
{
namespace
{
constexpr int kMinDpi = 24;
constexpr int kMaxDpi = 960;
// Simulated time the host lets pass: after the settings (the editor's timer pushes them to the
// controls, the display ticks settle the screen scale), between gestures, and before the
// screenshot. All well inside the time a value bubble stays.
constexpr UINT kSettleMs = 40;
constexpr UINT kBetweenGesturesMs = 20;
constexpr UINT kBeforeScreenshotMs = 50;
// A drag arrives as this many pointer movements.
constexpr int kDragSteps = 8;

struct Gesture
{
  enum class Kind
  {
    Drag,
    Click,
    Wheel
  } kind;
  double x, y;
  double dx = 0.0, dy = 0.0; // drag
  int notches = 0;           // wheel
};

struct EditorOptions
{
  std::string out;
  int dpi = static_cast<int>(USER_DEFAULT_SCREEN_DPI);
  std::vector<Setting> settings;
  std::vector<Gesture> gestures;
};

// "1,2,3" into its numbers; exactly count of them.
std::vector<double> ParseList(std::string_view text, std::size_t count, const char* option,
                              const char* form)
{
  std::vector<double> numbers;
  std::size_t start = 0;
  for (;;)
  {
    const std::size_t comma = text.find(',', start);
    const auto number =
        ParseNumber(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (!number) break;
    numbers.push_back(*number);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Pointer positions must fit the window system's 16-bit coordinates at any scale.
  constexpr double kLimit = 8000.0;
  bool inRange = true;
  for (double n : numbers)
    inRange = inRange && std::fabs(n) <= kLimit;
  if (numbers.size() != count || !inRange ||
      std::count(text.begin(), text.end(), ',') != static_cast<std::ptrdiff_t>(count - 1))
    ThrowBadInput(std::string(option) + " wants " + form + " (numbers within +-8000), not '" +
                  std::string(text) + "'");
  return numbers;
}

EditorOptions ParseOptions(int argc, char** argv)
{
  EditorOptions options;
  OptionParser()
      .Value("--out", [&](std::string_view value) { options.out = value; })
      .Value("--dpi",
             [&](std::string_view text)
             {
               const auto dpi = ParseWholeNumber(text.starts_with('+') ? text.substr(1) : text);
               if (!dpi || *dpi < kMinDpi || *dpi > kMaxDpi)
                 ThrowBadInput("--dpi wants a whole number from " + std::to_string(kMinDpi) +
                               " to " + std::to_string(kMaxDpi) + ", not '" + std::string(text) +
                               "'");
               options.dpi = static_cast<int>(*dpi);
             })
      .Value("--set",
             [&](std::string_view text) { options.settings.push_back(ParseSetting(text)); })
      .Value("--drag",
             [&](std::string_view text)
             {
               const auto v = ParseList(text, 4, "--drag", "X,Y,DX,DY");
               options.gestures.push_back({Gesture::Kind::Drag, v[0], v[1], v[2], v[3]});
             })
      .Value("--click",
             [&](std::string_view text)
             {
               const auto v = ParseList(text, 2, "--click", "X,Y");
               options.gestures.push_back({Gesture::Kind::Click, v[0], v[1]});
             })
      .Value("--wheel",
             [&](std::string_view text)
             {
               const auto v = ParseList(text, 3, "--wheel", "X,Y,NOTCHES");
               if (v[2] != std::trunc(v[2]) || std::fabs(v[2]) > 100.0)
                 ThrowBadInput("--wheel wants a whole number of notches from -100 to 100, not '" +
                               std::string(text) + "'");
               Gesture wheel{Gesture::Kind::Wheel, v[0], v[1]};
               wheel.notches = static_cast<int>(v[2]);
               options.gestures.push_back(wheel);
             })
      .Parse(argc, argv);
  if (options.out.empty()) ThrowBadInput("--out FILE.png is required");
  return options;
}

// The editor object and the host's window it lives in, released in the host's order: the view
// closes, the object is uninitialised and released, then the parent window goes.
class EditorSession
{
public:
  EditorSession(const PluginModule& module, PluginInstance& instance, int dpi)
  {
    IACFUnknown* object = module.CreateObject(AAX_eProcPtrID_Create_EffectGUI);
    if (!object) ThrowModuleError("the module made no editor object");
    const AAX_Result found =
        object->QueryInterface(AAX_IID_EffectGUI, reinterpret_cast<void**>(&mGUI));
    object->Release();
    CheckResult(found, "asking the editor object for its editor interface");
    CheckResult(mGUI->Initialize(&instance.Object()), "initialising the editor");
    mInitialised = true;
    CheckResult(mGUI->GetViewSize(&mLogicalWidth, &mLogicalHeight), "asking the editor's size");
    if (mLogicalWidth <= 0 || mLogicalHeight <= 0) ThrowModuleError("the editor reports no size");

    mParent =
        CreateWindowExA(0, "STATIC", "velmo-host", WS_OVERLAPPEDWINDOW, 0, 0, mLogicalWidth * 4,
                        mLogicalHeight * 4, nullptr, nullptr, nullptr, nullptr);
    win32::SetWindowDpi(mParent, static_cast<UINT>(dpi));
    CheckResult(mGUI->SetViewContainer(mParent), "opening the editor");
    mEditor = win32::FirstChildWindow(mParent);
    if (!mEditor) ThrowModuleError("the editor opened no window");
  }

  ~EditorSession()
  {
    if (mGUI)
    {
      if (mInitialised)
      {
        mGUI->SetViewContainer(nullptr);
        mGUI->Uninitialize();
      }
      mGUI->Release();
    }
    if (mParent) DestroyWindow(mParent);
  }

  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  void Perform(const Gesture& g)
  {
    // The whole gesture is mapped at the window's scale when it starts: a drag that resizes the
    // window must not be stretched by the size it has just produced.
    const double scale = Scale();
    const auto Send = [&](UINT message, WPARAM keys, double x, double y)
    {
      const POINT p = ToWindow(x, y, scale);
      SendMessageA(mEditor, message, keys, MAKELPARAM(p.x, p.y));
    };
    switch (g.kind)
    {
    case Gesture::Kind::Drag:
      Send(WM_MOUSEMOVE, 0, g.x, g.y);
      Send(WM_LBUTTONDOWN, MK_LBUTTON, g.x, g.y);
      for (int step = 1; step <= kDragSteps; ++step)
      {
        const double t = static_cast<double>(step) / kDragSteps;
        Send(WM_MOUSEMOVE, MK_LBUTTON, g.x + g.dx * t, g.y + g.dy * t);
      }
      Send(WM_LBUTTONUP, 0, g.x + g.dx, g.y + g.dy);
      break;
    case Gesture::Kind::Click:
      Send(WM_MOUSEMOVE, 0, g.x, g.y);
      Send(WM_LBUTTONDOWN, MK_LBUTTON, g.x, g.y);
      Send(WM_LBUTTONUP, 0, g.x, g.y);
      break;
    case Gesture::Kind::Wheel:
    {
      Send(WM_MOUSEMOVE, 0, g.x, g.y);
      POINT p = ToWindow(g.x, g.y, scale);
      ClientToScreen(mEditor, &p);
      SendMessageA(mEditor, WM_MOUSEWHEEL, MAKEWPARAM(0, g.notches * WHEEL_DELTA),
                   MAKELPARAM(p.x, p.y));
      break;
    }
    }
  }

  // What the editor's window shows: RGBA rows, top first.
  std::vector<unsigned char> Pixels(int& width, int& height) const
  {
    const BYTE* pixels = nullptr;
    if (!win32::GetWindowSurface(mEditor, &pixels, &width, &height) || width <= 0 || height <= 0)
      ThrowModuleError("the editor's window shows nothing");
    return std::vector<unsigned char>(pixels,
                                      pixels + static_cast<std::size_t>(width) * height * 4);
  }

private:
  // The window's pixels per logical editor pixel, at the window's current size.
  double Scale() const
  {
    RECT client{};
    GetClientRect(mEditor, &client);
    return static_cast<double>(client.right) / mLogicalWidth;
  }

  static POINT ToWindow(double x, double y, double scale)
  {
    return POINT{static_cast<LONG>(std::lround(x * scale)),
                 static_cast<LONG>(std::lround(y * scale))};
  }

  AAX_IEffectGUI* mGUI = nullptr;
  bool mInitialised = false;
  std::int32_t mLogicalWidth = 0, mLogicalHeight = 0;
  HWND mParent = nullptr;
  HWND mEditor = nullptr;
};

void AppendBytes(void* context, void* data, int size)
{
  auto& bytes = *static_cast<std::vector<unsigned char>*>(context);
  const auto* begin = static_cast<const unsigned char*>(data);
  bytes.insert(bytes.end(), begin, begin + size);
}

int RunEditor(int argc, char** argv)
{
  const EditorOptions options = ParseOptions(argc, argv);
  auto module = LoadAndRegisterModule("editor");
  std::vector<unsigned char> png;
  int width = 0, height = 0;
  {
    PluginInstance instance(*module, kDefaultSampleRate);
    const auto settings = ResolveSettings(instance, options.settings);
    EditorSession session(*module, instance, options.dpi);
    for (const auto& [parameter, value] : settings)
      instance.SetParameterValue(*parameter, value);
    win32::ElapseTime(kSettleMs);
    for (const Gesture& gesture : options.gestures)
    {
      session.Perform(gesture);
      win32::ElapseTime(kBetweenGesturesMs);
    }
    win32::ElapseTime(kBeforeScreenshotMs);

    const std::vector<unsigned char> pixels = session.Pixels(width, height);
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, pixels.data(), width * 4))
      ThrowModuleError("the screenshot could not be encoded");
  }
  AtomicFile file(options.out);
  file.Write(png.data(), png.size());
  file.Commit();
  std::printf("wrote %s: %dx%d pixels\n", options.out.c_str(), width, height);
  return kExitSuccess;
}
} // namespace
} // namespace velmo::host

int RunEditorCommand(int argc, char** argv)
{
  return velmo::host::RunReportingErrors("editor",
                                         [&] { return velmo::host::RunEditor(argc, argv); });
}
