/*
 * Tests how Velmo saves and restores its state as a flat chunk. The chunk holds the remembered
 * editor width and height as ints, the scale as a float, then one double per parameter, 76 bytes
 * for eight parameters. The helpers build such chunks byte for byte with IByteChunk::Put, in the
 * order the plug-in is expected to write them. RecordingVelmo records each parameter notification,
 * so the order in which values are restored can be checked. The tests cover a full round trip,
 * clamping of incoming values, truncated and overlong chunks, CompareStateChunk and non-finite
 * scales.
 */
#include "VelmoFixture.h"

#include <bit>
#include <cstring>
#include <limits>

namespace
{
// Wraps raw bytes in a chunk, so ReadStateChunk can be fed an exact byte sequence, including a
// truncated or padded one.
iplug::IByteChunk ChunkOf(const std::vector<uint8_t>& bytes)
{
  iplug::IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return chunk;
}

std::vector<uint8_t> Bytes(const iplug::IByteChunk& chunk)
{
  return {chunk.GetData(), chunk.GetData() + chunk.Size()};
}

// Lays out a chunk in the expected order: width, height and scale at 4 bytes each, then each value
// as an 8-byte double. Eight values give 12 + 64 = 76 bytes.
std::vector<uint8_t> StateBytes(int w, int h, float scale, const double (&values)[kParamCount])
{
  iplug::IByteChunk chunk;
  chunk.Put(&w);
  chunk.Put(&h);
  chunk.Put(&scale);
  for (double v : values)
    chunk.Put(&v);
  return Bytes(chunk);
}

// Every value here is within its range and on its step, so a restore returns each one unchanged
// and the round trip can compare byte for byte.
const double kSomeValues[kParamCount] = {4, 1.5, 2.5, 3.5, 4.5, -6, 1, 1};
} // namespace

TEST(StateChunk, DefaultInstanceWritesTwelveZerosSevenZerosAndOne)
{
  Velmo plugin(iplug::CreationArgs{});
  iplug::IByteChunk chunk;
  EXPECT_TRUE(plugin.WriteStateChunk(chunk));
  const std::vector<uint8_t> bytes = Bytes(chunk);
  // With default values every byte but the last two is zero. F0 3F are the top bytes of 1.0 as a
  // little-endian IEEE double.
  ASSERT_EQ(bytes.size(), 76u);
  std::vector<uint8_t> expected(76, 0);
  expected[74] = 0xF0;
  expected[75] = 0x3F;
  EXPECT_EQ(bytes, expected);
}

TEST(StateChunk, WholeChunkRoundTripsAndNotifiesEveryIndexInOrder)
{
  RecordingVelmo plugin;
  const iplug::IByteChunk chunk = ChunkOf(StateBytes(900, 400, 1.25f, kSomeValues));
  // A whole chunk read from offset 0 returns 76, the offset just past what was read.
  EXPECT_EQ(plugin.ReadStateChunk(chunk, 0), 76);
  ASSERT_EQ(plugin.mNotified.size(), 8u);
  for (int i = 0; i < kParamCount; ++i)
  {
    // Each parameter is notified exactly once, in index order, with kPresetRecall as the source.
    EXPECT_EQ(plugin.mNotified[static_cast<size_t>(i)], std::make_pair(i, iplug::kPresetRecall));
    EXPECT_EQ(plugin.GetParam(i)->Value(), kSomeValues[i]);
  }
  // The derived members follow the restored values: gain 4 selects 0.12 and oversampling 1 selects
  // factor 2, as in LiteralChain::ApplyParameter.
  EXPECT_EQ(plugin.mGainFilterAmount.load(), 0.12);
  EXPECT_EQ(plugin.mOversamplingFactor.load(), 2);
  // The closed editor remembers the restored size, and writes it back.
  EXPECT_EQ(plugin.GetRememberedEditorWidth(), 900);
  EXPECT_EQ(plugin.GetRememberedEditorHeight(), 400);
  EXPECT_EQ(plugin.GetRememberedEditorScale(), 1.25f);
  iplug::IByteChunk written;
  plugin.WriteStateChunk(written);
  EXPECT_EQ(Bytes(written), Bytes(chunk));
}

TEST(StateChunk, ValuesAreConstrainedOnTheWayIn)
{
  Velmo plugin(iplug::CreationArgs{});
  // Each value is off its range or its step. 3.6 rounds to the gain step 4, 11 clamps to 10, -1
  // clamps to 0, 20 clamps to 12 for kAtten, 0.5 rounds up to 1 and 0.4 rounds down to 0.
  const double values[kParamCount] = {3.6, 11, -1, 5, 5, 20, 0.5, 0.4};
  plugin.ReadStateChunk(ChunkOf(StateBytes(0, 0, 0.f, values)), 0);
  EXPECT_EQ(plugin.GetParam(kGain)->Value(), 4.0);
  EXPECT_EQ(plugin.GetParam(kHighBoost)->Value(), 10.0);
  EXPECT_EQ(plugin.GetParam(kHighAtten)->Value(), 0.0);
  EXPECT_EQ(plugin.GetParam(kAtten)->Value(), 12.0);
  EXPECT_EQ(plugin.GetParam(kOversampling)->Value(), 1.0);
  EXPECT_EQ(plugin.GetParam(kBypass)->Value(), 0.0);
}

TEST(StateChunk, ShortChunksRestoreWhatFitsAndLeaveTheRest)
{
  const std::vector<uint8_t> whole = StateBytes(900, 400, 1.25f, kSomeValues);
  // The sizes straddle field borders: 8 bytes hold width and height, 12 add the scale, the first
  // double needs 20, and 68 hold seven doubles, so 75 still restores only seven.
  const struct
  {
    size_t size;
    int restoredValues;
    int width; // remembered width afterwards
  } cases[] = {{0, 0, 0},    {8, 0, 900},  {12, 0, 900}, {19, 0, 900},
               {20, 1, 900}, {68, 7, 900}, {75, 7, 900}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.size);
    RecordingVelmo plugin;
    const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(c.size));
    // Every short chunk returns -1, yet all eight parameters are still notified. Fields read
    // before the end are kept, and the rest keep their defaults.
    EXPECT_EQ(plugin.ReadStateChunk(ChunkOf(bytes), 0), -1);
    EXPECT_EQ(plugin.mNotified.size(), 8u);
    EXPECT_EQ(plugin.GetRememberedEditorWidth(), c.width);
    // Below 12 bytes the scale is never reached, so it stays 0.
    if (c.size < 12)
    {
      EXPECT_EQ(plugin.GetRememberedEditorScale(), 0.f);
    }
    for (int i = 0; i < kParamCount; ++i)
    {
      const double expected =
          i < c.restoredValues ? kSomeValues[i] : plugin.GetParam(i)->GetDefault();
      EXPECT_EQ(plugin.GetParam(i)->Value(), expected) << i;
    }
    // A truncated preset leaves the plug-in engaged.
    EXPECT_EQ(plugin.mEngaged.load(), 1);
  }
}

TEST(StateChunk, LongerChunksReadOnlySeventySixBytes)
{
  Velmo plugin(iplug::CreationArgs{});
  std::vector<uint8_t> bytes = StateBytes(0, 0, 0.f, kSomeValues);
  // The padding after byte 76 is ignored, and the return value still stops at 76.
  bytes.resize(200, 0xAB);
  EXPECT_EQ(plugin.ReadStateChunk(ChunkOf(bytes), 0), 76);
  EXPECT_EQ(plugin.GetParam(kAtten)->Value(), -6.0);
}

TEST(StateChunk, ComparisonLooksAtTheValuesOnly)
{
  Velmo plugin(iplug::CreationArgs{});
  plugin.ReadStateChunk(ChunkOf(StateBytes(0, 0, 0.f, kSomeValues)), 0);
  iplug::IByteChunk written;
  plugin.WriteStateChunk(written);
  std::vector<uint8_t> bytes = Bytes(written);
  const auto compare = [&](const std::vector<uint8_t>& b)
  { return plugin.CompareStateChunk(b.data(), static_cast<int>(b.size()), 0); };
  EXPECT_TRUE(compare(bytes));

  // A different editor size and scale still compare equal, so only the doubles take part in the
  // comparison.
  std::vector<uint8_t> resized = StateBytes(1200, 500, 1.5f, kSomeValues);
  EXPECT_TRUE(compare(resized));

  double values[kParamCount];
  std::copy(std::begin(kSomeValues), std::end(kSomeValues), values);
  // A change of 1e-4 in one value makes the chunks differ.
  values[kLowBoost] += 1e-4;
  EXPECT_FALSE(compare(StateBytes(0, 0, 0.f, values)));
  values[kLowBoost] = kSomeValues[kLowBoost] + 1e-7; // within float rounding
  EXPECT_TRUE(compare(StateBytes(0, 0, 0.f, values)));

  // A chunk too short to hold every value never compares equal, the empty one included.
  for (size_t size : {0u, 12u, 75u})
    EXPECT_FALSE(
        compare(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(size))));
}

TEST(StateChunk, NonFiniteScaleCountsAsZeroWhileTheEditorIsClosed)
{
  const float inf = std::numeric_limits<float>::infinity();
  // The cases are NaN, an all-ones bit pattern that is also a NaN and makes width and height -1,
  // and both infinities.
  const struct
  {
    int width, height;
    float scale;
  } cases[] = {
      {900, 400, std::numeric_limits<float>::quiet_NaN()},
      {-1, -1, std::bit_cast<float>(0xFFFFFFFFu)}, // a chunk of 0xFF bytes
      {900, 400, inf},
      {900, 400, -inf},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.scale);
    Velmo plugin(iplug::CreationArgs{});
    EXPECT_EQ(
        plugin.ReadStateChunk(ChunkOf(StateBytes(c.width, c.height, c.scale, kSomeValues)), 0), 76);
    EXPECT_EQ(plugin.GetRememberedEditorWidth(), c.width);
    EXPECT_EQ(plugin.GetRememberedEditorHeight(), c.height);
    // The raw bits are checked, so -0.0 would fail: the scale must be positive zero.
    EXPECT_EQ(std::bit_cast<uint32_t>(plugin.GetRememberedEditorScale()), 0u) << "+0.0";
    // What the instance saves next holds the zero, not the number that was not one.
    iplug::IByteChunk written;
    plugin.WriteStateChunk(written);
    EXPECT_EQ(Bytes(written), StateBytes(c.width, c.height, 0.f, kSomeValues));
  }
}
