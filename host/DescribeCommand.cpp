/*
 * Implements the describe subcommand: it loads and registers the module, then prints one JSON
 * document about its effect to stdout. The document combines the effect's registration records
 * (names, OR-ed categories, package data, and components with their properties, contexts, MIDI
 * nodes, meters and aux stems), a description of each parameter read from an instance at the
 * default rate, and the latency reported in each Oversampling mode. Each probe instance is built
 * inside its own scope or loop pass, so it is destroyed before the next one is made, while the
 * module stays loaded throughout.
 */
#include "host/AudioStream.h"
#include "host/CommandSupport.h"
#include "host/Commands.h"
#include "host/JsonWriter.h"
#include "host/PluginInstance.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace velmo::host
{
namespace
{
// Maps the four MIDI node kinds to their JSON names; a value outside the enum falls past the
// switch to "unknown".
const char* NodeKindName(AAX_EMIDINodeType kind)
{
  switch (kind)
  {
  case AAX_eMIDINodeType_LocalInput:
    return "midiInput";
  case AAX_eMIDINodeType_LocalOutput:
    return "midiOutput";
  case AAX_eMIDINodeType_Global:
    return "midiGlobal";
  case AAX_eMIDINodeType_Transport:
    return "transport";
  }
  return "unknown";
}

// A four-character code property as text from FourCCText, with unprintable bytes shown as '?', or
// JSON null when the component never registered it.
JsonValue TypeCode(const ComponentDescription& component, AAX_EProperty property)
{
  const auto value = component.Property(property);
  return value ? JsonValue(FourCCText(static_cast<AAX_CTypeID>(*value))) : JsonValue();
}

JsonValue Component(const ComponentDescription& component)
{
  // The stem formats are written as raw numbers; the channel count appears separately as
  // "channels", taken from the low 16 bits of the input stem.
  const auto input = component.Property(AAX_eProperty_InputStemFormat);
  const auto output = component.Property(AAX_eProperty_OutputStemFormat);

  JsonValue::Array properties;
  // Properties keep their registration order and any duplicates, each written as an [id, value]
  // pair of ints.
  for (const auto& [id, value] : component.properties)
    properties.push_back(JsonValue::Array{static_cast<int>(id), static_cast<int>(value)});
  JsonValue::Array contexts(component.contexts.begin(), component.contexts.end());
  JsonValue::Array nodes;
  for (const MIDINodeDescription& node : component.midiNodes)
    nodes.push_back(JsonValue::Object{
        {"kind", NodeKindName(node.kind)}, {"name", node.name}, {"channelMask", node.channelMask}});
  JsonValue::Array meters;
  for (const AAX_CTypeID meter : component.meters)
    meters.push_back(FourCCText(meter));
  JsonValue::Array auxOutputs;
  for (const AuxOutputDescription& aux : component.auxOutputs)
    auxOutputs.push_back(
        JsonValue::Object{{"stemFormat", static_cast<int>(aux.format)}, {"name", aux.name}});

  return JsonValue::Object{
      {"inputStemFormat", input ? JsonValue(*input) : JsonValue()},
      {"outputStemFormat", output ? JsonValue(*output) : JsonValue()},
      {"channels", component.InputChannelCount()},
      {"manufacturerCode", TypeCode(component, AAX_eProperty_ManufacturerID)},
      {"productCode", TypeCode(component, AAX_eProperty_ProductID)},
      {"nativeTypeCode", TypeCode(component, AAX_eProperty_PlugInID_Native)},
      {"offlineTypeCode", TypeCode(component, AAX_eProperty_PlugInID_AudioSuite)},
      {"properties", std::move(properties)},
      {"contexts", std::move(contexts)},
      {"nodes", std::move(nodes)},
      {"meters", std::move(meters)},
      {"auxOutputs", std::move(auxOutputs)},
      {"processProcedures", component.processProcCount},
  };
}

// What follows the number in a display text ("20dB" gives "dB"), or "" for a text without one.
std::string UnitOf(const std::string& text)
{
  // ParseDisplayedNumber decides whether the text has a number at all. strtod then finds where
  // that number ends, and the rest, minus leading spaces, is the unit. So "-3.5 dB" gives "dB",
  // and a bare number or one followed only by spaces gives "".
  double ignored = 0.0;
  if (!ParseDisplayedNumber(text, &ignored)) return "";
  const char* begin = text.c_str();
  char* end = nullptr;
  std::strtod(begin, &end);
  std::string unit(end);
  unit.erase(0, unit.find_first_not_of(' '));
  return unit;
}

JsonValue Parameter(const PluginInstance& instance, const HostParameter& parameter)
{
  // Every step's text for a stepped parameter, the two ends for a continuous one.
  JsonValue::Array texts;
  // The steps are spread evenly over 0..1, so with 3 steps the normalised values are 0, 0.5 and 1;
  // a one-step parameter gets only 0.
  if (parameter.IsStepped())
    for (int step = 0; step < parameter.steps; ++step)
      texts.push_back(instance.ParameterText(
          parameter,
          parameter.steps > 1 ? static_cast<double>(step) / (parameter.steps - 1) : 0.0));
  else
    texts = {instance.ParameterText(parameter, 0.0), instance.ParameterText(parameter, 1.0)};
  // The distance between neighbouring steps in the parameter's own units: a range of 0..12 with 5
  // steps gives 3. It is null with fewer than two steps.
  const JsonValue step =
      parameter.steps > 1
          ? JsonValue((parameter.maximum - parameter.minimum) / (parameter.steps - 1))
          : JsonValue();
  // The unit is read from the text at normalised 0 only, so it is the unit shown at the minimum
  // end.
  return JsonValue::Object{
      {"id", parameter.id},
      {"name", parameter.name},
      {"kind", parameter.IsStepped() ? "stepped" : "continuous"},
      {"steps", parameter.steps},
      {"range", JsonValue::Array{parameter.minimum, parameter.maximum}},
      {"default", parameter.DefaultValue()},
      {"defaultNormalized", parameter.defaultNormalized},
      {"automatable", parameter.automatable},
      {"unit", UnitOf(instance.ParameterText(parameter, 0.0))},
      {"step", step},
      {"texts", std::move(texts)},
  };
}

// The latency a new instance reports in each mode of the "Oversampling" switch (one entry for
// a module without it): the instance reports it at the end of its first block, here one of no
// frames.
JsonValue Latencies(const PluginModule& module)
{
  constexpr const char* kModeName = "Oversampling";
  JsonValue::Array latencies;
  // Starts at 1 so that a module without the switch still yields one entry; a switch reporting
  // fewer than one step is also clamped to 1.
  int modes = 1;
  {
    // The probe only learns the step count. Each mode then gets its own fresh instance, so no
    // earlier setting or state carries into its latency.
    PluginInstance probe(module, kDefaultSampleRate);
    if (const HostParameter* oversampling = probe.FindParameter(kModeName))
      modes = std::max(1, oversampling->steps);
  }
  for (int mode = 0; mode < modes; ++mode)
  {
    PluginInstance instance(module, kDefaultSampleRate);
    JsonValue::Object entry;
    if (const HostParameter* oversampling = instance.FindParameter(kModeName))
    {
      // Mode m of n maps to m/(n-1): with 3 modes, that gives 0, 0.5 and 1.
      const double normalized = modes > 1 ? static_cast<double>(mode) / (modes - 1) : 0.0;
      instance.SetParameterNormalized(*oversampling, normalized);
      // Delivers the posted value so it is in place before the render whose end makes the instance
      // report its latency.
      instance.DeliverPostedValues();
      entry.emplace_back("parameter", kModeName);
      entry.emplace_back("value", oversampling->FromNormalized(normalized));
    }
    // Both channel pointers point into one two-float silent array and serve as input and output of
    // a render of zero frames.
    float silence[2] = {};
    float* channels[2] = {silence, silence + 1};
    instance.Render(channels, channels, 2, 0, false);
    entry.emplace_back("samples", instance.SignalLatency());
    latencies.push_back(std::move(entry));
  }
  return latencies;
}

// 0x00050000 as "5.0.0": major in the upper 16 bits, minor and patch in the bytes below.
std::string VersionText(std::uint32_t version)
{
  // Each field is printed in decimal without padding, so 0x00010203 gives "1.2.3".
  return std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xFF) + "." +
         std::to_string(version & 0xFF);
}

// ORs every category the module added into one bit set; with none, the result is 0.
std::uint32_t CombinedCategory(const EffectDescription& effect)
{
  std::uint32_t category = 0;
  for (const std::uint32_t c : effect.categories)
    category |= c;
  return category;
}
} // namespace
} // namespace velmo::host

int RunDescribeCommand(int argc, char** argv)
{
  using namespace velmo::host;
  return RunReportingErrors(
      "describe",
      [&]
      {
        // argv[0] is the subcommand's name, so any argv[1] is unexpected, and the error quotes
        // only that first extra argument.
        if (argc > 1)
          ThrowBadInput(std::string("describe takes no arguments, got '") + argv[1] + "'");

        const auto module = LoadAndRegisterModule("describe");
        const EffectDescription& effect = module->Effect();
        const ModuleDescription& description = module->Description();

        JsonValue::Array components;
        for (const ComponentDescription& component : effect.components)
          components.push_back(Component(component));
        JsonValue::Array procedures;
        for (const ProcedureDescription& procedure : effect.procedures)
          procedures.push_back(static_cast<int>(procedure.kind));
        JsonValue::Array parameters;
        {
          // The parameter list and its texts come from this instance, which is destroyed before
          // Latencies builds its own.
          PluginInstance instance(*module, kDefaultSampleRate);
          for (const HostParameter& parameter : instance.Parameters())
            parameters.push_back(Parameter(instance, parameter));
        }

        // The manufacturer and package version appear as null when the module never set them; the
        // version is given both as a raw number and as text.
        const JsonValue document = JsonValue::Object{
            {"effectID", effect.effectID},
            {"names", JsonValue::Array(effect.names.begin(), effect.names.end())},
            {"category", CombinedCategory(effect)},
            {"packageNames",
             JsonValue::Array(description.packageNames.begin(), description.packageNames.end())},
            {"manufacturer",
             description.manufacturer ? JsonValue(*description.manufacturer) : JsonValue()},
            {"packageVersion",
             description.packageVersion ? JsonValue(*description.packageVersion) : JsonValue()},
            {"packageVersionText", description.packageVersion
                                       ? JsonValue(VersionText(*description.packageVersion))
                                       : JsonValue()},
            {"latency", Latencies(*module)},
            {"components", std::move(components)},
            {"procedures", std::move(procedures)},
            {"parameters", std::move(parameters)},
        };
        // fputs adds no newline of its own, and on success stdout receives nothing but this
        // document.
        std::fputs(document.Write().c_str(), stdout);
        return kExitSuccess;
      });
}
