#include "IPluginBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace iplug
{
IPluginBase::IPluginBase(const PluginProfile& p)
    : IGEditorDelegate(p.nParams), mPluginName(p.pluginName), mProductName(p.productName),
      mMfrName(p.mfrName), mChannelIOStr(p.channelIOStr), mBundleID(p.bundleID ? p.bundleID : ""),
      mVersion(p.vendorVersion), mUniqueID(p.uniqueID), mMfrID(p.mfrID), mPluginType(p.plugType),
      mDoesMIDIIn(p.plugDoesMidiIn), mDoesMIDIOut(p.plugDoesMidiOut),
      mStateChunks(p.plugDoesChunks), mHasUI(p.plugHasUI), mHostResize(p.plugHostResize),
      mEditorWidth(p.plugWidth), mEditorHeight(p.plugHeight),
      mMinWidth(std::min(p.plugMinWidth, p.plugMaxWidth)),
      mMaxWidth(std::max(p.plugMinWidth, p.plugMaxWidth)),
      mMinHeight(std::min(p.plugMinHeight, p.plugMaxHeight)),
      mMaxHeight(std::max(p.plugMinHeight, p.plugMaxHeight))
{
  // Preset slots are created empty; this framework keeps no preset data in them.
  mPresetNames.assign(static_cast<size_t>(std::max(p.nPresets, 0)), "empty");
}

IPluginBase::~IPluginBase() = default;

std::string IPluginBase::GetPluginVersionStr() const
{
  char buf[32];
  std::snprintf(buf, sizeof buf, "v%d.%d.%d", (mVersion >> 16) & 0xFFFF, (mVersion >> 8) & 0xFF,
                mVersion & 0xFF);
  return buf;
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const
{
  for (int i = 0; i < NParams(); ++i)
  {
    const double v = GetParam(i)->Value();
    chunk.Put(&v);
  }
  return true;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
  int pos = startPos;
  for (int i = 0; i < NParams() && pos >= 0; ++i)
  {
    double v = 0.0;
    pos = chunk.Get(&v, pos);
    // A chunk that ends before a value's eight bytes leaves that parameter (and the ones after
    // it) as they are: a truncated or older preset must not silently change them.
    if (pos >= 0) GetParam(i)->Set(v);
  }
  for (int i = 0; i < NParams(); ++i)
    OnParamChange(i, kPresetRecall);
  return pos;
}

bool IPluginBase::CompareStateChunk(const uint8_t* data, int size, int startPos)
{
  for (int i = 0; i < NParams(); ++i)
  {
    const long offset = static_cast<long>(startPos) + 8L * i;
    if (startPos < 0 || offset + 8 > size) return false;
    double stored;
    std::memcpy(&stored, data + offset, sizeof stored);
    const float diff = static_cast<float>(stored) - static_cast<float>(GetParam(i)->Value());
    if (!(std::fabs(diff) < 1e-5)) return false;
  }
  return true;
}
} // namespace iplug
