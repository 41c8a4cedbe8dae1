#pragma once

#include <memory>
#include <vector>

namespace iplug
{
enum ERoute
{
  kInput = 0,
  kOutput = 1
};

// One channel configuration of the channel-I/O text: the channel count of each bus, per direction.
struct IOConfig
{
  std::vector<int> mBuses[2];

  int NBuses(ERoute direction) const { return static_cast<int>(mBuses[direction].size()); }
  int NChansOnBus(ERoute direction, int bus) const
  {
    return mBuses[direction][static_cast<size_t>(bus)];
  }
};

// Parses text like "1-1 2-2": configurations separated by blanks, inputs and outputs by "-",
// buses by ".". Returns the number of configurations and fills the largest channel and bus counts.
int ParseChannelIOStr(const char* text, std::vector<std::unique_ptr<IOConfig>>& configs,
                      int& maxNInChans, int& maxNOutChans, int& maxNInBuses, int& maxNOutBuses);
} // namespace iplug
