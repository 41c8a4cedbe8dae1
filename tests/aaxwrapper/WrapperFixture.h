#pragma once

#include "tests/common/RecordingAaxHost.h"

#include "config/ParamIndex.h"
#include "plugin/Velmo.h"

#include "AAX_SRenderContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace aaxtest
{
// A Velmo that records what the framework does to it: resets ('R') and blocks ('P') in order,
// the sample rate seen by each reset, notifications and the values pushed to the editor.
class ProbeVelmo : public Velmo
{
public:
  ProbeVelmo() : Velmo(iplug::CreationArgs{}) {}

  void ClearHalfbandStates() override
  {
    events += 'R';
    resetRates.push_back(GetSampleRate());
    Velmo::ClearHalfbandStates();
  }
  void RunSignalChain(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override
  {
    events += 'P';
    if (beforeBlock) beforeBlock(inputs, nFrames);
    Velmo::RunSignalChain(inputs, outputs, nFrames);
  }
  void OnParamChange(int idx, iplug::EParamSource source, int offset) override
  {
    notified.emplace_back(idx, source);
    Velmo::OnParamChange(idx, source, offset);
  }
  void SendParameterValueFromDelegate(int idx, double value, bool normalized) override
  {
    pushed.push_back({idx, value, normalized});
  }

  struct Push
  {
    int idx;
    double value;
    bool normalized;
  };

  std::string events;
  std::vector<double> resetRates;
  std::vector<std::pair<int, iplug::EParamSource>> notified;
  std::vector<Push> pushed;
  std::function<void(iplug::sample** inputs, int nFrames)> beforeBlock;
};

// The host's hold on a processing object: its reference, released at the end.
struct ReleaseObject
{
  void operator()(AAX_IEffectParameters* object) const { object->Release(); }
};

// A probe initialised by its host controller, as the host does after creating it.
struct InitialisedProbe
{
  explicit InitialisedProbe(double sampleRate = 44100.0) : controller(sampleRate)
  {
    EXPECT_EQ(plug->Initialize(&controller), AAX_SUCCESS);
  }
  ~InitialisedProbe() { plug->Uninitialize(); }

  FakeController controller;
  std::unique_ptr<ProbeVelmo, ReleaseObject> plug{new ProbeVelmo};
};

// Host buffers for one block and the render context that points at them.
struct HostBlock
{
  HostBlock(int channels, std::vector<float> left, std::vector<float> right = {})
  {
    in[0] = std::move(left);
    in[1] = right.empty() ? std::vector<float>(in[0].size(), 0.f) : std::move(right);
    for (auto& o : out)
      o.assign(in[0].size(), -7.f); // never a value the plug-in writes here
    for (int c = 0; c < 2; ++c)
    {
      inPtr[c] = in[c].data();
      outPtr[c] = out[c].data();
    }
    context.fInputs = inPtr;
    context.fOutputs = outPtr;
    context.fNumInputChannels = channels;
    context.fNumOutputChannels = channels;
    context.fNumFrames = static_cast<std::int32_t>(in[0].size());
  }

  AAX_Result RenderThrough(AAX_IEffectParameters& plug) { return plug.RenderAudio(&context); }

  std::vector<float> in[2];
  std::vector<float> out[2];
  float* inPtr[2];
  float* outPtr[2];
  AAX_SRenderContext context;
};

// Deterministic test signal in (-0.5, 0.5).
inline std::vector<float> Noise(int n, unsigned seed)
{
  std::vector<float> v(static_cast<std::size_t>(n));
  unsigned s = seed * 2654435761u + 1u;
  for (float& x : v)
  {
    s = s * 1664525u + 1013904223u;
    x = static_cast<float>((s >> 8) * (1.0 / 16777216.0) - 0.5);
  }
  return v;
}
} // namespace aaxtest
