#include "tests/fuzz/ChunkFuzzBody.h"

#include "config/ParamIndex.h"
#include "plugin/Velmo.h"

#include "AAX_IController.h"
#include "AAX_SPlugInChunk.h"

#ifdef VELMO_WITH_EDITOR
#include "IGraphicsWin.h"

#include <windows.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
constexpr std::size_t kStateSize = 76;
const AAX_CTypeID kChunkID = AAX_FourCC("VLM1");

[[noreturn]] void Fail(const char* what)
{
  std::fprintf(stderr, "chunk requests: %s\n", what);
  std::abort();
}

void Check(bool ok, const char* what)
{
  if (!ok) Fail(what);
}

class QuietController final : public AAX_IController
{
public:
  AAX_Result GetSampleRate(double* sampleRate) const override
  {
    *sampleRate = 48000.0;
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(std::int32_t) override { return AAX_SUCCESS; }
  AAX_Result PostSetValueRequest(AAX_CParamID, double normalizedValue) override
  {
    Check(normalizedValue >= 0.0 && normalizedValue <= 1.0,
          "a value told to the host is not normalised");
    return AAX_SUCCESS;
  }
};

struct Release
{
  void operator()(Velmo* v) const { v->Release(); }
};

// Every value in its range and on its step, and the members derived from them in theirs.
void CheckState(const Velmo& v)
{
  for (int i = 0; i < kParamCount; ++i)
  {
    const iplug::IParam& p = *v.GetParam(i);
    const double x = p.Value();
    Check(std::isfinite(x) && x >= p.GetMin() && x <= p.GetMax(), "a value lies outside its range");
    Check(!p.GetStepped() || x == std::round(x), "a stepped value lies between steps");
  }
  const int engaged = v.mEngaged.load();
  const int factor = v.mOversamplingFactor.load();
  const int latency = v.mEngagedLatency.load();
  Check(engaged == 0 || engaged == 1, "engage flag");
  Check(factor == 0 || factor == 2, "oversampling factor");
  Check(latency == 16 || latency == 80, "engaged latency");
  const double drive = v.mDrive.load(), gain = v.mOutputGain.load();
  Check(std::isfinite(drive) && drive > 0.0, "drive");
  Check(std::isfinite(gain) && gain > 0.0, "output gain");
}

AAX_SPlugInChunk ChunkOf(const std::uint8_t* data, std::size_t size)
{
  AAX_SPlugInChunk chunk;
  chunk.fSize = static_cast<std::uint32_t>(size);
  chunk.fChunkID = kChunkID;
  chunk.fData = const_cast<std::uint8_t*>(data);
  return chunk;
}

#ifdef VELMO_WITH_EDITOR
// The host's view that the editor opens in, one for the whole run.
HWND HostView()
{
  static const HWND view = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 1700,
                                           700, nullptr, nullptr, nullptr, nullptr);
  return view;
}

// One instance whose editor opens once and stays open for the whole run: an opening costs far
// more than a run of the requests (a new GL context), so every input is restored into this open
// editor after the instance has been brought back to its defaults and the editor's default size.
Velmo& InstanceWithOpenEditor()
{
  static QuietController controller;
  static const std::unique_ptr<Velmo, Release> plug(
      []
      {
        auto* v = new Velmo(iplug::CreationArgs{});
        Check(v->Initialize(&controller) == AAX_SUCCESS, "initialisation failed");
        v->OpenWindow(HostView());
        return v;
      }());
  return *plug;
}

// The open editor keeps a size within its limits, a finite draw scale within its range, and a
// window of the pixel size that follows from them; and it still draws.
void CheckEditor(Velmo& v)
{
  auto* ui = dynamic_cast<iplug::igraphics::IGraphicsWin*>(v.GetUI());
  Check(ui != nullptr && ui->GetWindow() != nullptr, "the editor is not open");
  const float scale = ui->GetDrawScale();
  Check(std::isfinite(scale) && scale >= ui->GetMinScale() && scale <= ui->GetMaxScale(),
        "the editor's draw scale left its range");
  Check(ui->Width() >= ui->GetMinWidth() && ui->Width() <= ui->GetMaxWidth() &&
            ui->Height() >= ui->GetMinHeight() && ui->Height() <= ui->GetMaxHeight(),
        "the editor's size left its limits");
  RECT client{};
  GetClientRect(static_cast<HWND>(ui->GetWindow()), &client);
  Check(client.right == ui->PixelWidth() && client.bottom == ui->PixelHeight() &&
            client.right > 0 && client.bottom > 0,
        "the editor's window does not have the editor's pixel size");
  Check(ui->CapturePixels().size() == static_cast<std::size_t>(client.right) * client.bottom * 4,
        "the editor's surface does not have the window's pixel size");
}

// The bytes restored with the editor open. With it closed (the instance of the other requests)
// the remembered state is what the next opening would apply: its scale must be a number.
void RunWithEditor(const Velmo& closed, const AAX_SPlugInChunk& incoming)
{
  Check(std::isfinite(closed.GetRememberedEditorScale()),
        "the closed editor remembers a scale that is not a number");

  Velmo& open = InstanceWithOpenEditor();
  // The defaults at the editor's default size, as a whole chunk restores them.
  std::uint8_t defaults[kStateSize] = {};
  const int width = 793, height = 295;
  const float scale = 1.f;
  std::memcpy(defaults, &width, 4);
  std::memcpy(defaults + 4, &height, 4);
  std::memcpy(defaults + 8, &scale, 4);
  defaults[kStateSize - 2] = 0xF0;
  defaults[kStateSize - 1] = 0x3F;
  const AAX_SPlugInChunk reset = ChunkOf(defaults, sizeof defaults);
  Check(open.SetChunk(kChunkID, &reset) == AAX_SUCCESS, "restoring the defaults failed");
  CheckEditor(open);
  open.SetChunk(kChunkID, &incoming);
  CheckEditor(open);
  CheckState(open);
}
#endif
} // namespace

int RunChunkRequests(const std::uint8_t* data, std::size_t size)
{
  if (size > (1u << 20)) return 0;
  // The host's copy: a null pointer only for an empty chunk.
  std::vector<std::uint8_t> bytes(data, data + size);
  const std::uint8_t* hostData = bytes.empty() ? nullptr : bytes.data();

  QuietController controller;
  std::unique_ptr<Velmo, Release> plug(new Velmo(iplug::CreationArgs{}));
  Check(plug->Initialize(&controller) == AAX_SUCCESS, "initialisation failed");

  const AAX_SPlugInChunk incoming = ChunkOf(hostData, size);
  bool equal = false;
  Check(plug->CompareActiveChunk(&incoming, &equal) == AAX_SUCCESS, "compare request failed");
  Check(size >= kStateSize || !equal, "a short chunk compared equal");

  const AAX_Result set = plug->SetChunk(kChunkID, &incoming);
  Check(set == (size >= kStateSize ? AAX_SUCCESS : AAX_ERROR_INCORRECT_CHUNK_SIZE),
        "set request answered the wrong code");
  CheckState(*plug);

  // What the instance saves now describes it, and restoring it changes nothing.
  std::uint32_t savedSize = 0;
  Check(plug->GetChunkSize(kChunkID, &savedSize) == AAX_SUCCESS && savedSize == kStateSize,
        "size request");
  std::vector<std::uint8_t> saved(savedSize);
  AAX_SPlugInChunk out = ChunkOf(saved.data(), saved.size());
  Check(plug->GetChunk(kChunkID, &out) == AAX_SUCCESS && out.fSize == kStateSize, "get request");
  Check(plug->CompareActiveChunk(&out, &equal) == AAX_SUCCESS && equal,
        "the saved state does not compare equal to itself");
  double before[kParamCount];
  for (int i = 0; i < kParamCount; ++i)
    before[i] = plug->GetParam(i)->Value();
  Check(plug->SetChunk(kChunkID, &out) == AAX_SUCCESS, "restoring the saved state failed");
  for (int i = 0; i < kParamCount; ++i)
    Check(plug->GetParam(i)->Value() == before[i], "restoring the saved state changed a value");
  CheckState(*plug);

#ifdef VELMO_WITH_EDITOR
  RunWithEditor(*plug, incoming);
#endif

  plug->Uninitialize();
  return 0;
}

std::vector<std::vector<std::uint8_t>> ChunkSeedInputs()
{
  const auto state =
      [](std::initializer_list<double> values, int width = 0, int height = 0, float scale = 0.f)
  {
    std::vector<std::uint8_t> b(12 + 8 * values.size());
    std::memcpy(b.data(), &width, 4);
    std::memcpy(b.data() + 4, &height, 4);
    std::memcpy(b.data() + 8, &scale, 4);
    std::size_t at = 12;
    for (double v : values)
    {
      std::memcpy(b.data() + at, &v, 8);
      at += 8;
    }
    return b;
  };
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::vector<std::uint8_t>> seeds = {
      {},
      {0x01},
      std::vector<std::uint8_t>(11, 0xFF),
      std::vector<std::uint8_t>(12, 0),
      state({0, 0, 0, 0, 0, 0, 0, 1}),
      state({3.6, 2.5, 10, 0.1, 7, 20, 0.5, 0.49}, 1586, 590, 2.f),
      state({-1e300, 1e300, -0.0, inf, -inf, nan, nan, -nan}),
      state({11, 5, 5, 5, 5, -12.05, 2, -1}, -5, 1 << 30, -1.f),
      state({4, 1, 2, 3, 4, 5, 1, 0}, 0, 0, std::numeric_limits<float>::quiet_NaN()),
      state({4, 1, 2, 3, 4, 5, 1, 0}, 900, 400, std::numeric_limits<float>::quiet_NaN()),
      state({4, 1, 2, 3, 4, 5, 1, 0}, 900, 400, std::numeric_limits<float>::infinity()),
      std::vector<std::uint8_t>(76, 0xFF),
  };
  std::vector<std::uint8_t> longer = state({1, 2, 3, 4, 5, 6, 1, 1});
  longer.resize(200, 0xAB);
  seeds.push_back(longer);
  std::vector<std::uint8_t> cut = state({1, 2, 3, 4, 5, 6, 1, 1});
  for (std::size_t n : {20u, 67u, 68u, 75u})
    seeds.emplace_back(cut.begin(), cut.begin() + static_cast<long>(n));
  return seeds;
}
