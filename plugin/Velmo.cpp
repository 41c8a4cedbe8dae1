#include "plugin/Velmo.h"

#include "config/GainSteps.h"
#include "config/VelmoConfig.h"

#ifdef VELMO_WITH_EDITOR
#include "editor/BuildEditorGraphics.h"
#include "editor/LayoutEditor.h"
#endif

namespace
{
constexpr double kKnobStep = 0.1;
} // namespace

iplug::PluginProfile MakePluginProfile()
{
  iplug::PluginProfile p{};
  p.nParams = kParamCount;
  p.nPresets = 1;
  p.channelIOStr = PLUG_CHANNEL_IO;
  p.pluginName = PLUG_NAME;
  p.productName = PLUG_NAME;
  p.mfrName = PLUG_MFR;
  p.vendorVersion = PLUG_VERSION_HEX;
  p.uniqueID = PLUG_UNIQUE_ID;
  p.mfrID = PLUG_MFR_ID;
  p.latency = PLUG_LATENCY;
  p.plugDoesMidiIn = false;
  p.plugDoesMidiOut = false;
  p.plugDoesMPE = false;
  p.plugDoesChunks = true;
  p.plugType = PLUG_TYPE;
  p.plugHasUI = true;
  p.plugWidth = PLUG_WIDTH;
  p.plugHeight = PLUG_HEIGHT;
  p.plugMinWidth = PLUG_MIN_WIDTH;
  p.plugMaxWidth = PLUG_MAX_WIDTH;
  p.plugMinHeight = PLUG_MIN_HEIGHT;
  p.plugMaxHeight = PLUG_MAX_HEIGHT;
  p.plugHostResize = false;
  p.bundleID = "";
  return p;
}

Velmo::Velmo(const iplug::CreationArgs& args) : iplug::IPlugAAX(args, MakePluginProfile())
{
  DefineParameters();
  // The chain state starts its offset and filters itself; its parameter-derived members start
  // at what the conversion makes of the defaults. Velmo's own conversion, also for a derived
  // class, and no notification: none runs while the definitions are made.
  for (int paramIdx = 0; paramIdx < kParamCount; ++paramIdx)
    Velmo::ApplyParamChange(paramIdx);

#ifdef VELMO_WITH_EDITOR
  // The editor: a new graphics context with this plug-in as its delegate on every opening, and
  // the panel's layout.
  mMakeGraphicsFunc = [this]() { return BuildEditorGraphics(*this); };
  mLayoutFunc = [](iplug::igraphics::IGraphics* graphics) { LayoutEditor(graphics); };
#endif
}

Velmo::~Velmo() = default;

void Velmo::RunSignalChain(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  ProcessChainBlock(inputs, outputs, nFrames, GetSampleRate());
  // Latency report, only on a change.
  const int32_t wanted = WantedLatency();
  if (wanted != GetLatency()) SetLatency(wanted);
}

void Velmo::DefineParameters()
{
  GetParam(kGain)->InitInt("Gain", 0, 0, kLastGainStep, "", 0, "");
  for (int step = 0; step < kGainStepCount; ++step)
    GetParam(kGain)->SetDisplayText(step, kGainSteps[step].text);

  const struct
  {
    int index;
    const char* name;
    double min;
    double max;
    const char* label;
  } knobs[] = {{kHighBoost, "High Boost", 0.0, 10.0, ""},
               {kHighAtten, "High Atten", 0.0, 10.0, ""},
               {kLowBoost, "Low Boost", 0.0, 10.0, ""},
               {kLowAtten, "Low Atten", 0.0, 10.0, ""},
               {kAtten, "Atten", -12.0, 12.0, "dB"}};
  for (const auto& knob : knobs)
    GetParam(knob.index)
        ->InitDouble(knob.name, 0.0, knob.min, knob.max, kKnobStep, knob.label, 0, "",
                     iplug::IParam::ShapeLinear(), iplug::IParam::kUnitCustom, nullptr);

  GetParam(kBypass)->InitInt("Bypass", 1, 0, 1, "", 0, "");
  GetParam(kOversampling)->InitInt("Oversampling", 0, 0, 1, "", 0, "");
  GetParam(kOversampling)->SetDisplayText(0.0, "Oversampling Off");
  GetParam(kOversampling)->SetDisplayText(1.0, "Oversampling On");
}
