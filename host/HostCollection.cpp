/*
 * Gives a module's registration calls host objects to fill. HostCollection makes effect
 * descriptors, and each effect descriptor makes component descriptors and property maps; every one
 * of them records what the module adds. Each maker owns the objects it hands out, and AddEffect
 * and AddComponent accept back only pointers they made themselves. Nothing is read until Describe,
 * which walks the collection, its effects and their components in the order added. It copies their
 * records into plain ModuleDescription, EffectDescription and ComponentDescription values, so the
 * results outlive the descriptors. The lookup helpers at the top answer questions on those copies.
 */
#include "host/HostCollection.h"

#include "AAX_IACFComponentDescriptor.h"
#include "AAX_IACFEffectDescriptor.h"
#include "AAX_IACFPropertyMap.h"

#include <algorithm>

namespace velmo::host
{
// A linear search that returns the first value registered for the property, so with duplicates the
// earliest wins; nullopt when absent.
std::optional<AAX_CPropertyValue> ComponentDescription::Property(AAX_EProperty property) const
{
  for (const auto& [id, value] : properties)
    if (id == property) return value;
  return std::nullopt;
}

namespace
{
// A stem format keeps its channel count in the low 16 bits.
int StemChannelCount(std::optional<AAX_CPropertyValue> format)
{
  // For example, a format of 0x00050006 gives 6 channels, and a missing format gives 0.
  return format ? static_cast<int>(static_cast<std::uint32_t>(*format) & 0xFFFFu) : 0;
}
} // namespace

int ComponentDescription::InputChannelCount() const
{
  return StemChannelCount(Property(AAX_eProperty_InputStemFormat));
}

int ComponentDescription::OutputChannelCount() const
{
  return StemChannelCount(Property(AAX_eProperty_OutputStemFormat));
}

// The first procedure registered with that kind, or nullptr when there is none.
AAX_CreateObjectProc EffectDescription::Procedure(AAX_EProcPtrID kind) const
{
  for (const ProcedureDescription& procedure : procedures)
    if (procedure.kind == kind) return procedure.proc;
  return nullptr;
}

// The first component, in registration order, whose input and output stems both carry the given
// count. A component whose counts differ never matches, and nullptr means none did.
const ComponentDescription* EffectDescription::ComponentForChannels(int channels) const
{
  for (const ComponentDescription& component : components)
    if (component.InputChannelCount() == channels && component.OutputChannelCount() == channels)
      return &component;
  return nullptr;
}

// Reads the four bytes most significant first; a byte outside printable ASCII 0x20..0x7E becomes
// '?'.
std::string FourCCText(AAX_CTypeID code)
{
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    const char c = static_cast<char>((code >> shift) & 0xFFu);
    text += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return text;
}

namespace
{
// Keeps properties in the order added, duplicates included, and serves them back by index to the
// module.
class HostPropertyMap final : public AAX_IACFPropertyMap
{
public:
  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override
  {
    mProperties.emplace_back(property, value);
    return AAX_SUCCESS;
  }
  AAX_Result GetNumberOfProperties(std::int32_t* count) const override
  {
    if (!count) return AAX_ERROR_NULL_OBJECT;
    *count = static_cast<std::int32_t>(mProperties.size());
    return AAX_SUCCESS;
  }
  AAX_Result GetPropertyAtIndex(std::int32_t index, AAX_EProperty* property,
                                AAX_CPropertyValue* value) const override
  {
    if (!property || !value) return AAX_ERROR_NULL_OBJECT;
    if (index < 0 || index >= static_cast<std::int32_t>(mProperties.size()))
      return AAX_ERROR_INVALID_PARAMETER_INDEX;
    std::tie(*property, *value) = mProperties[static_cast<std::size_t>(index)];
    return AAX_SUCCESS;
  }

  const std::vector<std::pair<AAX_EProperty, AAX_CPropertyValue>>& Properties() const
  {
    return mProperties;
  }

private:
  std::vector<std::pair<AAX_EProperty, AAX_CPropertyValue>> mProperties;
};

// A null name from the module becomes an empty string here rather than failing the call, unlike
// AddName, which rejects null.
std::string TextOrEmpty(const char* text)
{
  return text ? text : "";
}

class HostComponentDescriptor final : public AAX_IACFComponentDescriptor
{
public:
  AAX_Result AddAudioIn() override { return AddContext("AudioIn"); }
  AAX_Result AddAudioOut() override { return AddContext("AudioOut"); }
  AAX_Result AddAudioBufferLength() override { return AddContext("AudioBufferLength"); }
  AAX_Result AddSideChainIn() override { return AddContext("SideChainIn"); }
  AAX_Result AddMIDINode(AAX_EMIDINodeType kind, const char* name,
                         std::uint32_t channelMask) override
  {
    mDescription.midiNodes.push_back({kind, TextOrEmpty(name), channelMask});
    return AAX_SUCCESS;
  }
  AAX_Result AddMeters(const AAX_CTypeID* meterIDs, std::uint32_t count) override
  {
    // A null array with a count of 0 is accepted and adds nothing.
    if (count > 0 && !meterIDs) return AAX_ERROR_NULL_OBJECT;
    mDescription.meters.insert(mDescription.meters.end(), meterIDs, meterIDs + count);
    return AAX_SUCCESS;
  }
  AAX_Result AddAuxOutputStem(AAX_EStemFormat format, const char* name) override
  {
    mDescription.auxOutputs.push_back({format, TextOrEmpty(name)});
    return AAX_SUCCESS;
  }
  AAX_Result AddProcessProc(AAX_IACFPropertyMap* properties) override
  {
    // Only a map made by this host's NewPropertyMap is accepted. dynamic_cast gives null for a
    // null pointer or for any other implementation, and both cases return AAX_ERROR_NULL_OBJECT.
    auto* map = dynamic_cast<HostPropertyMap*>(properties);
    if (!map) return AAX_ERROR_NULL_OBJECT;
    // Every process procedure is counted, but only the first one's map is kept to describe the
    // component's properties.
    ++mDescription.processProcCount;
    if (!mProcessProperties) mProcessProperties = map;
    return AAX_SUCCESS;
  }

  // The properties are read now: the module may fill the map after handing it over.
  ComponentDescription Describe() const
  {
    ComponentDescription description = mDescription;
    if (mProcessProperties) description.properties = mProcessProperties->Properties();
    return description;
  }

private:
  AAX_Result AddContext(const char* context)
  {
    mDescription.contexts.emplace_back(context);
    return AAX_SUCCESS;
  }

  ComponentDescription mDescription;
  const HostPropertyMap* mProcessProperties = nullptr;
};
} // namespace

class HostEffectDescriptor final : public AAX_IACFEffectDescriptor
{
public:
  AAX_IACFComponentDescriptor* NewComponentDescriptor() override
  {
    // The descriptor keeps ownership. The returned pointer stays valid while this effect
    // descriptor lives, because growing the vector moves the unique_ptrs, not the objects.
    return mOwnedComponents.emplace_back(std::make_unique<HostComponentDescriptor>()).get();
  }
  AAX_IACFPropertyMap* NewPropertyMap() override
  {
    return mOwnedMaps.emplace_back(std::make_unique<HostPropertyMap>()).get();
  }
  AAX_Result AddName(const char* name) override
  {
    if (!name) return AAX_ERROR_NULL_OBJECT;
    mDescription.names.emplace_back(name);
    return AAX_SUCCESS;
  }
  AAX_Result AddCategory(std::uint32_t category) override
  {
    mDescription.categories.push_back(category);
    return AAX_SUCCESS;
  }
  AAX_Result AddProcPtr(AAX_CreateObjectProc proc, AAX_EProcPtrID kind) override
  {
    if (!proc) return AAX_ERROR_NULL_OBJECT;
    mDescription.procedures.push_back({kind, proc});
    return AAX_SUCCESS;
  }
  AAX_Result AddComponent(AAX_IACFComponentDescriptor* component) override
  {
    const auto owned = std::find_if(mOwnedComponents.begin(), mOwnedComponents.end(),
                                    [&](const auto& c) { return c.get() == component; });
    // A component is accepted only if this descriptor made it; adding the same one twice lists it
    // twice.
    if (!component || owned == mOwnedComponents.end()) return AAX_ERROR_NULL_OBJECT;
    mComponents.push_back(owned->get());
    return AAX_SUCCESS;
  }

  // effectID comes from the collection's AddEffect. Components are described at this moment,
  // reading their property maps as they are now.
  EffectDescription Describe(const std::string& effectID) const
  {
    EffectDescription description = mDescription;
    description.effectID = effectID;
    for (const HostComponentDescriptor* component : mComponents)
      description.components.push_back(component->Describe());
    return description;
  }

private:
  EffectDescription mDescription;
  std::vector<std::unique_ptr<HostComponentDescriptor>> mOwnedComponents;
  std::vector<std::unique_ptr<HostPropertyMap>> mOwnedMaps;
  std::vector<const HostComponentDescriptor*> mComponents; // in the order added
};

HostCollection::HostCollection() = default;
HostCollection::~HostCollection() = default;

AAX_IACFEffectDescriptor* HostCollection::NewDescriptor()
{
  // As with components, the collection owns each descriptor; its pointer lasts as long as the
  // collection does.
  return mDescriptors.emplace_back(std::make_unique<HostEffectDescriptor>()).get();
}

AAX_Result HostCollection::AddEffect(const char* effectID, AAX_IACFEffectDescriptor* descriptor)
{
  const auto owned = std::find_if(mDescriptors.begin(), mDescriptors.end(),
                                  [&](const auto& d) { return d.get() == descriptor; });
  // The same ownership check applies as for components; one descriptor added under two IDs yields
  // two effects.
  if (!effectID || !descriptor || owned == mDescriptors.end()) return AAX_ERROR_NULL_OBJECT;
  mEffects.emplace_back(effectID, owned->get());
  return AAX_SUCCESS;
}

AAX_Result HostCollection::SetManufacturerName(const char* name)
{
  if (!name) return AAX_ERROR_NULL_OBJECT;
  // A later call replaces the earlier name.
  mModule.manufacturer = name;
  return AAX_SUCCESS;
}

AAX_Result HostCollection::AddPackageName(const char* name)
{
  if (!name) return AAX_ERROR_NULL_OBJECT;
  mModule.packageNames.emplace_back(name);
  return AAX_SUCCESS;
}

AAX_Result HostCollection::SetPackageVersion(std::uint32_t version)
{
  // A later call replaces the earlier version.
  mModule.packageVersion = version;
  return AAX_SUCCESS;
}

// Effects come out in AddEffect order; descriptors that were made but never added are left out.
ModuleDescription HostCollection::Describe() const
{
  ModuleDescription description = mModule;
  for (const auto& [effectID, descriptor] : mEffects)
    description.effects.push_back(descriptor->Describe(effectID));
  return description;
}
} // namespace velmo::host
