#pragma once

#include "IByteChunk.h"
#include "IGEditorDelegate.h"
#include "PluginProfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace iplug
{
// What the framework keeps of the configuration record, the parameter (de)serialisation and the
// state operations that a plug-in may override.
class IPluginBase : public igraphics::IGEditorDelegate
{
public:
  explicit IPluginBase(const PluginProfile& profile);
  ~IPluginBase() override;

  const char* GetPluginName() const { return mPluginName.c_str(); }
  const char* GetProductName() const { return mProductName.c_str(); }
  const char* GetMfrName() const { return mMfrName.c_str(); }
  const char* GetChannelIOStr() const { return mChannelIOStr.c_str(); }
  const char* GetBundleID() const { return mBundleID.c_str(); }
  int32_t GetPluginVersion() const { return mVersion; }
  // "v%d.%d.%d" of the major, minor and patch numbers.
  std::string GetPluginVersionStr() const;
  int32_t GetUniqueID() const { return mUniqueID; }
  int32_t GetMfrID() const { return mMfrID; }
  int32_t GetPluginType() const { return mPluginType; }
  bool DoesMIDIIn() const { return mDoesMIDIIn; }
  bool DoesMIDIOut() const { return mDoesMIDIOut; }
  bool DoesStateChunks() const { return mStateChunks; }
  bool HasUI() const { return mHasUI; }
  int GetEditorWidth() const { return mEditorWidth; }
  int GetEditorHeight() const { return mEditorHeight; }
  int GetMinWidth() const { return mMinWidth; }
  int GetMaxWidth() const { return mMaxWidth; }
  int GetMinHeight() const { return mMinHeight; }
  int GetMaxHeight() const { return mMaxHeight; }
  // The configuration record's limits.
  bool GetEditorSizeLimits(int& minW, int& maxW, int& minH, int& maxH) const override
  {
    minW = mMinWidth;
    maxW = mMaxWidth;
    minH = mMinHeight;
    maxH = mMaxHeight;
    return true;
  }
  bool GetHostResize() const { return mHostResize; }
  int NPresets() const { return static_cast<int>(mPresetNames.size()); }
  const char* GetPresetName(int idx) const
  {
    return mPresetNames[static_cast<size_t>(idx)].c_str();
  }

  // Appends every parameter's value as an 8-byte double in index order.
  bool SerializeParams(IByteChunk& chunk) const;
  // Reads the values in index order, stores them constrained and notifies every parameter with
  // source "Preset". Returns the position after the last value, or -1 when the chunk ended early.
  int UnserializeParams(const IByteChunk& chunk, int startPos);

  // State operations the plug-in may override (host's calling thread).
  virtual bool WriteStateChunk(IByteChunk& chunk) const { return SerializeParams(chunk); }
  virtual int ReadStateChunk(const IByteChunk& chunk, int startPos)
  {
    return UnserializeParams(chunk, startPos);
  }
  // Compares a stored chunk with the current state; true = equal. Reads nothing beyond size.
  virtual bool CompareStateChunk(const uint8_t* data, int size, int startPos);

private:
  std::string mPluginName, mProductName, mMfrName, mChannelIOStr, mBundleID;
  int32_t mVersion, mUniqueID, mMfrID, mPluginType;
  bool mDoesMIDIIn, mDoesMIDIOut, mStateChunks, mHasUI, mHostResize;
  int mEditorWidth, mEditorHeight, mMinWidth, mMaxWidth, mMinHeight, mMaxHeight;
  std::vector<std::string> mPresetNames;
};
} // namespace iplug
