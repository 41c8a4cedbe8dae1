// The fuzz target's body on its built-in inputs, on every build and compiler.
#include "tests/fuzz/ChunkFuzzBody.h"

#include <gtest/gtest.h>

namespace
{
TEST(ChunkFuzzRegression, BuiltInInputsKeepTheChunkRules)
{
  for (const std::vector<std::uint8_t>& input : ChunkSeedInputs())
  {
    SCOPED_TRACE(input.size());
    // A broken rule aborts inside the body, with its reason on stderr.
    EXPECT_EQ(RunChunkRequests(input.data(), input.size()), 0);
  }
}
} // namespace
