#pragma once

#include <cstdint>

namespace iplug
{
// The configuration record handed to the framework's constructor. The framework copies what
// it keeps while its constructor runs.
struct PluginProfile
{
  int32_t nParams;
  int32_t nPresets;
  const char* channelIOStr;
  const char* pluginName;
  const char* productName;
  const char* mfrName;
  int32_t vendorVersion; // major << 16 | minor << 8 | patch
  int32_t uniqueID;      // four characters, the first in the most significant byte
  int32_t mfrID;
  int32_t latency;
  bool plugDoesMidiIn;
  bool plugDoesMidiOut;
  bool plugDoesMPE; // read by no host format this framework serves
  bool plugDoesChunks;
  int32_t plugType; // 0 effect, 1 instrument, 2 MIDI effect
  bool plugHasUI;
  int32_t plugWidth;
  int32_t plugHeight;
  int32_t plugMinWidth;
  int32_t plugMaxWidth;
  int32_t plugMinHeight;
  int32_t plugMaxHeight;
  bool plugHostResize;
  const char* bundleID;
};

// Creation arguments passed from the framework's creation procedure to the plug-in's
// constructor; the AAX format carries nothing in them.
struct CreationArgs
{
};

constexpr int32_t MakeFourCC(char a, char b, char c, char d)
{
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                              static_cast<uint32_t>(static_cast<unsigned char>(d)));
}
} // namespace iplug
