#pragma once

#include "AAX.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmo::host
{
// What a module told the host when it was registered, in the order it told it.

struct MIDINodeDescription
{
  AAX_EMIDINodeType kind;
  std::string name;
  std::uint32_t channelMask;
};

struct AuxOutputDescription
{
  AAX_EStemFormat format;
  std::string name;
};

struct ComponentDescription
{
  // "AudioIn", "AudioOut", "AudioBufferLength", "SideChainIn", as declared.
  std::vector<std::string> contexts;
  std::vector<MIDINodeDescription> midiNodes;
  std::vector<AAX_CTypeID> meters;
  std::vector<AuxOutputDescription> auxOutputs;
  int processProcCount = 0;
  // The properties of the component's process procedure, in the order added.
  std::vector<std::pair<AAX_EProperty, AAX_CPropertyValue>> properties;

  // The first value given for the property.
  std::optional<AAX_CPropertyValue> Property(AAX_EProperty property) const;
  // The channel count of the main input stem (property 51), 0 without one.
  int InputChannelCount() const;
  int OutputChannelCount() const;
};

struct ProcedureDescription
{
  AAX_EProcPtrID kind;
  AAX_CreateObjectProc proc;
};

struct EffectDescription
{
  std::string effectID;
  std::vector<std::string> names;
  std::vector<std::uint32_t> categories;
  std::vector<ComponentDescription> components;
  std::vector<ProcedureDescription> procedures;

  // The first procedure of the kind, or nullptr.
  AAX_CreateObjectProc Procedure(AAX_EProcPtrID kind) const;
  // The first component whose main input and output have this many channels, or nullptr.
  const ComponentDescription* ComponentForChannels(int channels) const;
};

struct ModuleDescription
{
  // Only the effects the module added to the collection.
  std::vector<EffectDescription> effects;
  std::vector<std::string> packageNames;
  std::optional<std::string> manufacturer;
  std::optional<std::uint32_t> packageVersion;
};

// Four printable characters, first from the top byte ("IEF1").
std::string FourCCText(AAX_CTypeID code);
} // namespace velmo::host
