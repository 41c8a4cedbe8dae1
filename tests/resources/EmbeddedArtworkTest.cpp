// The resource table that the build compiles from main.rc, and the artwork in it.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "ModuleResources.h"
#include "TestFiles.h"

namespace
{
// Language id that every entry of the generated table must carry; it is compared with each entry's
// language field in the table test.
constexpr WORD kEnglishUk = 2057;

// One PNG the table must hold: the key it is stored under, the file the generator writes for it,
// its decoded size in pixels, and how many frames are stacked top to bottom in it.
struct Artwork
{
  const char* storedName;
  const char* fileName; // as drawn by velmo-artgen
  int width;
  int height;
  // The height must divide by this. For example, GAIN is 2904 / 11 = 264 rows per frame, and HLO
  // is 9078 / 51 = 178.
  int frames;
};

// A frame count of 1 marks the background, which the opacity test handles differently from the
// animated controls. The table test adds the font to these five entries to make its six.
constexpr Artwork kArtwork[] = {
    {"\"BG@2X.PNG\"", "BG@2x.png", 1586, 590, 1},
    {"\"GAIN@2X.PNG\"", "GAIN@2x.png", 264, 2904, 11},
    {"\"HLO@2X.PNG\"", "HLO@2x.png", 178, 9078, 51},
    {"\"OVER@2X.PNG\"", "OVER@2x.png", 257, 66, 2},
    {"\"BYPASS@2X.PNG\"", "BYPASS@2x.png", 122, 532, 2},
};

// Linear scan that matches type and name exactly with strcmp, so case and the quote characters
// kept in stored names must agree. It returns the first match, or nullptr when nothing matches.
const Win32Resource* Find(const char* type, const char* storedName)
{
  for (std::size_t i = 0; i < gWin32ModuleResources.count; ++i)
  {
    const Win32Resource& entry = gWin32ModuleResources.entries[i];
    if (std::strcmp(entry.type, type) == 0 && std::strcmp(entry.name, storedName) == 0)
      return &entry;
  }
  return nullptr;
}

// The unique_ptr's deleter is stbi_image_free, so the buffer is released even when an ASSERT
// leaves the test early. A null pointer means the decode failed.
struct DecodedImage
{
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels{nullptr, &stbi_image_free};
  int width = 0;
  int height = 0;
};

DecodedImage Decode(const BYTE* data, std::size_t size)
{
  DecodedImage image;
  int channels = 0;
  // Asking for 4 channels makes stb return 8-bit RGBA whatever the PNG holds. `channels` gets the
  // file's own count and is not used. The size is narrowed to int because stb takes an int.
  image.pixels.reset(stbi_load_from_memory(data, static_cast<int>(size), &image.width,
                                           &image.height, &channels, 4));
  return image;
}
} // namespace

TEST(EmbeddedResources, TableHoldsExactlyTheSixResourcesInEnglishUk)
{
  // The count is checked first because the set comparison below would merge duplicate entries; six
  // entries that make six distinct keys means there are no duplicates.
  ASSERT_EQ(gWin32ModuleResources.count, 6u);
  std::set<std::string> expected;
  for (const Artwork& art : kArtwork)
    expected.insert(std::string("PNG ") + art.storedName);
  expected.insert("TTF \"ROBOTO-REGULAR.TTF\"");

  std::set<std::string> found;
  for (std::size_t i = 0; i < gWin32ModuleResources.count; ++i)
  {
    const Win32Resource& entry = gWin32ModuleResources.entries[i];
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(entry.language, kEnglishUk);
    ASSERT_NE(entry.data, nullptr);
    EXPECT_GT(entry.size, 0u);
    found.insert(std::string(entry.type) + " " + entry.name);
  }
  EXPECT_EQ(found, expected);
}

TEST(EmbeddedResources, EachArtworkDecodesToItsPixelSizeWithDistinctFrames)
{
  for (const Artwork& art : kArtwork)
  {
    SCOPED_TRACE(art.storedName);
    const Win32Resource* entry = Find("PNG", art.storedName);
    ASSERT_NE(entry, nullptr);
    const DecodedImage image = Decode(entry->data, entry->size);
    ASSERT_NE(image.pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(image.width, art.width);
    // Height is an ASSERT rather than an EXPECT because the frame offsets below are derived from
    // it. A wrong height would make frame(i) read past the decoded buffer.
    ASSERT_EQ(image.height, art.height);
    ASSERT_EQ(image.height % art.frames, 0);

    // Every frame must look different from its neighbour (the pointer moves, the lamp lights),
    // and the minimum from the maximum.
    const std::size_t frameBytes =
        static_cast<std::size_t>(art.width) * (art.height / art.frames) * 4;
    // stb returns rows top to bottom with no padding, so frame i is one contiguous block. For GAIN
    // each block is 264 * 264 * 4 = 278784 bytes.
    const auto frame = [&](int i) { return image.pixels.get() + frameBytes * i; };
    for (int i = 1; i < art.frames; ++i)
    {
      EXPECT_NE(std::memcmp(frame(i - 1), frame(i), frameBytes), 0)
          << "frames " << i << " and " << i + 1;
    }
    // With two frames this repeats the neighbour check. With one frame there is nothing to
    // compare.
    if (art.frames > 1)
    {
      EXPECT_NE(std::memcmp(frame(0), frame(art.frames - 1), frameBytes), 0);
    }
  }
}

TEST(EmbeddedResources, BackgroundIsOpaqueAndControlsHaveTransparentCorners)
{
  for (const Artwork& art : kArtwork)
  {
    SCOPED_TRACE(art.storedName);
    const Win32Resource* entry = Find("PNG", art.storedName);
    ASSERT_NE(entry, nullptr);
    const DecodedImage image = Decode(entry->data, entry->size);
    ASSERT_NE(image.pixels, nullptr);
    // Byte 3 of pixel 0 is the alpha of the top-left pixel, because Decode always yields RGBA.
    // Only this corner of the first frame is checked for the controls.
    const stbi_uc cornerAlpha = image.pixels.get()[3];
    if (art.frames == 1)
    {
      for (std::size_t i = 0; i < static_cast<std::size_t>(image.width) * image.height; ++i)
      {
        // ASSERT stops at the first see-through pixel rather than reporting every pixel of the
        // background.
        ASSERT_EQ(image.pixels.get()[i * 4 + 3], 255) << "pixel " << i;
      }
    }
    else
      EXPECT_EQ(cornerAlpha, 0); // the panel shows round the knob or switch
  }
}

TEST(EmbeddedResources, FontIsDebiansRobotoRegular)
{
  const Win32Resource* entry = Find("TTF", "\"ROBOTO-REGULAR.TTF\"");
  ASSERT_NE(entry, nullptr);
  const std::vector<unsigned char> file = ReadFileBytes(VELMO_FONT_FILE);
  ASSERT_FALSE(file.empty());
  // The sizes must match before memcmp, so the comparison never reads past the shorter buffer.
  ASSERT_EQ(entry->size, file.size());
  EXPECT_EQ(std::memcmp(entry->data, file.data(), file.size()), 0);
}

TEST(EmbeddedResources, ArtGeneratorRedrawsTheSameBytes)
{
  const std::filesystem::path dir = FreshTestDir();
  // Both paths are quoted so directories containing spaces still work. A nonzero exit from the
  // generator fails the test and prints the command.
  const std::string command = std::string("\"") + VELMO_ARTGEN + "\" --fonts \"" + VELMO_FONT_DIR +
                              "\" --out \"" + dir.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const Artwork& art : kArtwork)
  {
    SCOPED_TRACE(art.fileName);
    const Win32Resource* entry = Find("PNG", art.storedName);
    ASSERT_NE(entry, nullptr);
    // The generator names files with a lower-case "x", while the table's key is in upper case.
    const std::vector<unsigned char> redrawn = ReadFileBytes(dir / art.fileName);
    ASSERT_EQ(redrawn.size(), entry->size);
    EXPECT_EQ(std::memcmp(redrawn.data(), entry->data, redrawn.size()), 0);
  }
  // The module's icon is not in the table; the build's copy is the one main.rc names.
  const std::vector<unsigned char> icon = ReadFileBytes(dir / "Velmo.ico");
  // This check keeps two unreadable files, both empty vectors, from comparing equal below.
  EXPECT_FALSE(icon.empty());
  EXPECT_EQ(icon, ReadFileBytes(std::filesystem::path(VELMO_ART_DIR) / "Velmo.ico"));
}

// The editor's bitmap load relies on a failed decode coming back as null.
TEST(EmbeddedResources, DamagedPngDecodesToNothing)
{
  const Win32Resource* entry = Find("PNG", "\"OVER@2X.PNG\"");
  ASSERT_NE(entry, nullptr);
  const std::vector<BYTE> whole(entry->data, entry->data + entry->size);

  std::vector<BYTE> badSignature = whole;
  // Flipping byte 1 breaks the PNG signature. The other damaged copy keeps only the first half of
  // the file.
  badSignature[1] ^= 0xFF;
  const std::vector<BYTE> truncated(whole.begin(),
                                    whole.begin() + static_cast<long>(whole.size() / 2));

  for (const std::vector<BYTE>& damaged : {badSignature, truncated})
    EXPECT_EQ(Decode(damaged.data(), damaged.size()).pixels, nullptr);
}
