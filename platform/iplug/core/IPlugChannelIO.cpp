/*
 * Turns the channel-I/O text into one IOConfig per blank-separated item and records the largest
 * channel and bus counts over all of them. Each item splits at its first dash, and each side
 * splits at its dots.
 */
#include "IPlugChannelIO.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace iplug
{
namespace
{
std::vector<int> ParseBuses(const std::string& part)
{
  std::vector<int> buses;
  std::stringstream stream(part);
  std::string bus;
  while (std::getline(stream, bus, '.'))
    buses.push_back(std::max(0, std::atoi(bus.c_str())));
  return buses;
}

int TotalChannels(const std::vector<int>& buses)
{
  int total = 0;
  for (int n : buses)
    total += n;
  return total;
}
} // namespace

int ParseChannelIOStr(const char* text, std::vector<std::unique_ptr<IOConfig>>& configs,
                      int& maxNInChans, int& maxNOutChans, int& maxNInBuses, int& maxNOutBuses)
{
  maxNInChans = maxNOutChans = maxNInBuses = maxNOutBuses = 0;
  std::stringstream stream(text ? text : "");
  std::string item;
  while (stream >> item)
  {
    const auto dash = item.find('-');
    auto config = std::make_unique<IOConfig>();
    config->mBuses[kInput] = ParseBuses(item.substr(0, dash));
    config->mBuses[kOutput] =
        dash == std::string::npos ? std::vector<int>{} : ParseBuses(item.substr(dash + 1));
    // For "2.2-2" this gives 4 input channels over 2 buses, and 2 output channels on 1 bus.
    maxNInChans = std::max(maxNInChans, TotalChannels(config->mBuses[kInput]));
    maxNOutChans = std::max(maxNOutChans, TotalChannels(config->mBuses[kOutput]));
    maxNInBuses = std::max(maxNInBuses, config->NBuses(kInput));
    maxNOutBuses = std::max(maxNOutBuses, config->NBuses(kOutput));
    configs.push_back(std::move(config));
  }
  // The count includes configurations already in the vector, because the vector is only appended
  // to.
  return static_cast<int>(configs.size());
}
} // namespace iplug
