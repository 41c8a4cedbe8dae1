// libFuzzer entry: arbitrary bytes as a host's stored chunk.
#include "tests/fuzz/ChunkFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  return RunChunkRequests(data, size);
}
