// The host's chunk requests: count and identifier, size, get, set (with what the host and the
// editor learn afterwards) and compare.
#include "tests/aaxwrapper/WrapperFixture.h"

#include "AAX_SPlugInChunk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using namespace aaxtest;

// The only chunk identifier the plug-in lists and accepts.
const AAX_CTypeID kChunkID = 0x564C4D31; // VLM1

// Asks for the size first and reads into a buffer of exactly that size; GetChunk must write back
// the same size and the chunk id.
std::vector<std::uint8_t> GetChunkBytes(AAX_IEffectParameters& plug)
{
  std::uint32_t size = 0;
  EXPECT_EQ(plug.GetChunkSize(kChunkID, &size), AAX_SUCCESS);
  std::vector<std::uint8_t> bytes(size);
  AAX_SPlugInChunk chunk;
  chunk.fSize = size;
  chunk.fData = bytes.data();
  EXPECT_EQ(plug.GetChunk(kChunkID, &chunk), AAX_SUCCESS);
  EXPECT_EQ(chunk.fSize, size);
  EXPECT_EQ(chunk.fChunkID, kChunkID);
  return bytes;
}

// Wraps the vector's bytes without copying them; an empty vector gives null data.
AAX_SPlugInChunk ChunkOf(std::vector<std::uint8_t>& bytes, AAX_CTypeID id = kChunkID)
{
  AAX_SPlugInChunk chunk;
  chunk.fSize = static_cast<std::uint32_t>(bytes.size());
  chunk.fChunkID = id;
  chunk.fData = bytes.empty() ? nullptr : bytes.data();
  return chunk;
}

// Writes a double in host byte order at a byte offset, the layout these tests assume for each
// stored value.
void PutDouble(std::vector<std::uint8_t>& bytes, int offset, double v)
{
  std::memcpy(bytes.data() + offset, &v, sizeof v);
}

// Values that differ from every default.
void SetNonDefaults(ProbeVelmo& plug)
{
  plug.SetParameterNormalizedValue("1", 0.4);  // Gain 4
  plug.SetParameterNormalizedValue("2", 0.25); // High Boost 2.5
  plug.SetParameterNormalizedValue("5", 0.7);  // Low Atten 7
  plug.SetParameterNormalizedValue("6", 0.25); // Atten -6 dB
  plug.SetParameterNormalizedValue("7", 1.0);  // Oversampling on
  plug.SetParameterNormalizedValue("8", 0.0);  // disengaged
}

TEST(ChunkRequests, OneChunkNamedByTheProductCode)
{
  InitialisedProbe probe;
  std::int32_t count = 0;
  EXPECT_EQ(probe.plug->GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 1);
  AAX_CTypeID id = 0;
  EXPECT_EQ(probe.plug->GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kChunkID);
  // Index 0 is the only valid one; the index past it and a negative index are both refused.
  for (const std::int32_t index : {1, -1, 2})
    EXPECT_EQ(probe.plug->GetChunkIDFromIndex(index, &id), AAX_ERROR_INVALID_CHUNK_INDEX) << index;
}

TEST(ChunkRequests, AnotherIdentifierIsRefused)
{
  InitialisedProbe probe;
  ProbeVelmo& plug = *probe.plug;
  const AAX_CTypeID other = AAX_FourCC("VLM2");

  // Preset to 99 to show that a refused size request sets it to 0.
  std::uint32_t size = 99;
  EXPECT_EQ(plug.GetChunkSize(other, &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);
  std::vector<std::uint8_t> bytes(76, 0xAB);
  AAX_SPlugInChunk chunk = ChunkOf(bytes);
  EXPECT_EQ(plug.GetChunk(other, &chunk), AAX_ERROR_INVALID_CHUNK_ID);
  // The buffer is unchanged, so nothing was written for the wrong id.
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(76, 0xAB));
  std::vector<std::uint8_t> zeros(76, 0);
  chunk = ChunkOf(zeros);
  EXPECT_EQ(plug.SetChunk(other, &chunk), AAX_ERROR_INVALID_CHUNK_ID);
  // Bypass keeps 1.0 and nothing is notified or posted, so the all-zero chunk was never applied.
  EXPECT_EQ(plug.GetParam(kBypass)->Value(), 1.0);
  EXPECT_TRUE(plug.notified.empty());
  EXPECT_TRUE(probe.controller.posted.empty());
}

TEST(ChunkRequests, SizeAndGetGiveTheSeventySixByteState)
{
  InitialisedProbe probe;
  const std::vector<std::uint8_t> bytes = GetChunkBytes(*probe.plug);
  ASSERT_EQ(bytes.size(), 76u);
  // No editor state yet, seven zero values, then "Bypass" 1.0.
  std::vector<std::uint8_t> expected(76, 0);
  // The 76 bytes are 12 bytes of editor state and then eight doubles at 12 + 8 * i. Bypass is
  // index 7, so it starts at 12 + 56 = 68 and fills the last 8 bytes.
  PutDouble(expected, 68, 1.0);
  EXPECT_EQ(bytes, expected);

  // A buffer too small for the state is left alone.
  std::vector<std::uint8_t> small(75, 0xAB);
  AAX_SPlugInChunk chunk = ChunkOf(small);
  EXPECT_EQ(probe.plug->GetChunk(kChunkID, &chunk), AAX_ERROR_INCORRECT_CHUNK_SIZE);
  EXPECT_EQ(small, std::vector<std::uint8_t>(75, 0xAB));
}

TEST(ChunkRequests, SetRestoresThenTellsTheHostAndTheEditorEveryValue)
{
  InitialisedProbe source, target;
  SetNonDefaults(*source.plug);
  std::vector<std::uint8_t> bytes = GetChunkBytes(*source.plug);

  const AAX_SPlugInChunk chunk = ChunkOf(bytes);
  // Restoring into a second, untouched probe shows the values come from the chunk, not from shared
  // state.
  ASSERT_EQ(target.plug->SetChunk(kChunkID, &chunk), AAX_SUCCESS);

  ProbeVelmo& plug = *target.plug;
  std::vector<std::pair<std::string, double>> expectedPosts;
  // For each index i, the value must match the source. The host must get a post of the normalized
  // value under id i + 1, and the editor a normalized push for i, all in index order.
  for (int i = 0; i < kParamCount; ++i)
  {
    EXPECT_EQ(plug.GetParam(i)->Value(), source.plug->GetParam(i)->Value()) << i;
    expectedPosts.emplace_back(std::to_string(i + 1), plug.GetParam(i)->GetNormalized());
    ASSERT_LT(static_cast<std::size_t>(i), plug.pushed.size());
    EXPECT_EQ(plug.pushed[i].idx, i);
    EXPECT_EQ(plug.pushed[i].value, plug.GetParam(i)->GetNormalized());
    EXPECT_TRUE(plug.pushed[i].normalized);
  }
  EXPECT_EQ(plug.pushed.size(), 8u);
  EXPECT_EQ(target.controller.posted, expectedPosts);
  // The members followed: disengaged, oversampling on.
  EXPECT_EQ(plug.mEngaged.load(), 0);
  // Oversampling on shows up in the member as a factor of 2.
  EXPECT_EQ(plug.mOversamplingFactor.load(), 2);
}

// What a chunk holds is restored even when it is short; a short chunk is then reported.
TEST(ChunkRequests, AShortChunkIsRestoredAsFarAsItGoesAndReported)
{
  // A parameter is restored only when its whole double lies inside the chunk. Size 20 holds 12 + 8
  // bytes, so only parameter 0. Size 75 stops one byte short of Bypass, giving 7. Sizes 12 and
  // below hold none.
  const struct
  {
    std::size_t size;
    AAX_Result result;
    int restored; // parameters taken from the chunk, in index order
  } cases[] = {
      {76, AAX_SUCCESS, 8},
      {90, AAX_SUCCESS, 8}, // bytes after the state are ignored
      {75, AAX_ERROR_INCORRECT_CHUNK_SIZE, 7},
      {68, AAX_ERROR_INCORRECT_CHUNK_SIZE, 7},
      {20, AAX_ERROR_INCORRECT_CHUNK_SIZE, 1},
      {12, AAX_ERROR_INCORRECT_CHUNK_SIZE, 0},
      {8, AAX_ERROR_INCORRECT_CHUNK_SIZE, 0},
      {0, AAX_ERROR_INCORRECT_CHUNK_SIZE, 0},
  };
  InitialisedProbe source;
  SetNonDefaults(*source.plug);
  const std::vector<std::uint8_t> whole = GetChunkBytes(*source.plug);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.size);
    InitialisedProbe target;
    std::vector<std::uint8_t> bytes = whole;
    // Padding with 0xFF matters only in the 90-byte case, where the extra bytes must be ignored;
    // smaller sizes truncate.
    bytes.resize(c.size, 0xFF);
    const AAX_SPlugInChunk chunk = ChunkOf(bytes);

    EXPECT_EQ(target.plug->SetChunk(kChunkID, &chunk), c.result);
    for (int i = 0; i < kParamCount; ++i)
    {
      // Parameters past the restored ones keep their defaults on the fresh target.
      const double expected = i < c.restored ? source.plug->GetParam(i)->Value()
                                             : target.plug->GetParam(i)->GetDefault();
      EXPECT_EQ(target.plug->GetParam(i)->Value(), expected) << "parameter " << i;
    }
    // Every parameter was applied and told to the host and the editor.
    EXPECT_EQ(target.plug->notified.size(), 8u);
    EXPECT_EQ(target.controller.posted.size(), 8u);
    EXPECT_EQ(target.plug->pushed.size(), 8u);
  }
}

TEST(ChunkRequests, ANullChunkIsRefused)
{
  InitialisedProbe probe;
  EXPECT_EQ(probe.plug->SetChunk(kChunkID, nullptr), AAX_ERROR_NULL_OBJECT);
  // Size and id are set but no data is given, so the refusal comes from the missing data rather
  // than the size.
  AAX_SPlugInChunk noData;
  noData.fSize = 76;
  noData.fChunkID = kChunkID;
  EXPECT_EQ(probe.plug->SetChunk(kChunkID, &noData), AAX_ERROR_NULL_OBJECT);
  bool equal = false;
  EXPECT_EQ(probe.plug->CompareActiveChunk(nullptr, &equal), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(probe.plug->CompareActiveChunk(&noData, nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST(ChunkRequests, CompareLooksAtTheValuesOnly)
{
  InitialisedProbe probe;
  SetNonDefaults(*probe.plug);
  const std::vector<std::uint8_t> current = GetChunkBytes(*probe.plug);

  // Takes the bytes by value, so each call can pass a changed copy or a temporary.
  const auto compare = [&](std::vector<std::uint8_t> bytes, AAX_CTypeID id = kChunkID)
  {
    const AAX_SPlugInChunk chunk = ChunkOf(bytes, id);
    bool equal = false;
    EXPECT_EQ(probe.plug->CompareActiveChunk(&chunk, &equal), AAX_SUCCESS);
    return equal;
  };

  EXPECT_TRUE(compare(current));
  std::vector<std::uint8_t> resized = current;
  PutDouble(resized, 0, 1234.5); // editor width, height and scale
  // Byte 8 also lies in the 12 bytes before the values, so the comparison ignores it as well.
  resized[8] ^= 0x40;
  EXPECT_TRUE(compare(resized));
  std::vector<std::uint8_t> moved = current;
  // Offset 12 + 8 * kHighBoost is High Boost's double; a change of 1e-4 must already make the
  // chunks differ.
  PutDouble(moved, 12 + 8 * kHighBoost, 2.5 + 1e-4);
  EXPECT_FALSE(compare(moved));
  EXPECT_TRUE(compare(moved, AAX_FourCC("abcd"))) << "another identifier counts as equal";
  // A chunk one byte short of 76, or an empty one, is never equal.
  EXPECT_FALSE(compare(std::vector<std::uint8_t>(current.begin(), current.end() - 1)));
  EXPECT_FALSE(compare({}));
}
} // namespace
