#pragma once

namespace iplug
{
// The framework processes in double precision; the host's floats are converted at the block edge.
using sample = double;

// Which road a parameter change came by.
enum EParamSource
{
  kHost = 0,
  kUI,
  kPresetRecall,
  kNumParamSources
};

inline const char* const ParamSourceStrs[kNumParamSources] = {"Host", "UI", "Preset"};

constexpr int kNoParameter = -1;
constexpr double kDefaultSampleRate = 48000.0;
constexpr int kDefaultBlockSize = 1024;
// Name, label, group and display-text fields hold this many characters plus the terminator.
constexpr int kMaxParamTextLen = 32;
} // namespace iplug
