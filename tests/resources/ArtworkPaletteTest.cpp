// The artwork's storage: the colour type of each PNG and the palette reduction that the
// indexed ones go through, which must leave what a decoder returns equal to the generator's
// image and close to the drawing before the reduction.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "ArtFonts.h"
#include "ArtLayout.h"
#include "BypassArt.h"
#include "KnobArt.h"
#include "ModuleResources.h"
#include "PanelArt.h"
#include "PngFile.h"
#include "Quantise.h"
#include "TestFiles.h"

using velmo::art::Image;
using velmo::art::IndexedImage;
using velmo::art::PngKind;

namespace
{
const Win32Resource* Find(const char* storedName)
{
  for (std::size_t i = 0; i < gWin32ModuleResources.count; ++i)
  {
    const Win32Resource& entry = gWin32ModuleResources.entries[i];
    if (std::strcmp(entry.type, "PNG") == 0 && std::strcmp(entry.name, storedName) == 0)
      return &entry;
  }
  return nullptr;
}

std::vector<std::uint8_t> DecodeRgba(const std::uint8_t* data, std::size_t size, int& w, int& h)
{
  int channels = 0;
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4), &stbi_image_free);
  if (!pixels) return {};
  return {pixels.get(), pixels.get() + static_cast<std::size_t>(w) * h * 4};
}

// The PNG chunk types in file order, after the 8-byte signature.
std::vector<std::string> ChunkTypes(const std::uint8_t* data, std::size_t size)
{
  std::vector<std::string> types;
  for (std::size_t at = 8; at + 8 <= size;)
  {
    const std::size_t length = static_cast<std::size_t>(data[at]) << 24 | data[at + 1] << 16 |
                               data[at + 2] << 8 | data[at + 3];
    types.emplace_back(reinterpret_cast<const char*>(data + at + 4), 4);
    at += 12 + length;
  }
  return types;
}

bool Has(const std::vector<std::string>& types, const char* type)
{
  return std::find(types.begin(), types.end(), type) != types.end();
}

// Straight RGBA with a little of everything: soft edges, translucent and opaque colours.
Image TestPicture(int width, int height, int levels)
{
  Image image(width, height);
  image.ShadeAll(
      [&](velmo::art::Point p)
      {
        const double t = std::floor(p.x / width * levels) / (levels - 1);
        const double alpha = p.y < height / 2.0 ? 1.0 : (p.y < height * 0.75 ? 0.5 : 0.0);
        return velmo::art::Colour{t, 1.0 - t, 0.25 + t * 0.5, alpha};
      });
  return image;
}

struct ColourError
{
  double mean = 0.0; // mean absolute difference per sample
  double worst = 0.0;
};

// Measured on premultiplied samples, that is on what shows once composited: the colour of a
// nearly transparent pixel hardly matters.
ColourError Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
  ColourError error;
  for (std::size_t i = 0; i < a.size(); ++i)
  {
    const std::size_t alpha = i - i % 4 + 3;
    const double weightA = i == alpha ? 1.0 : a[alpha] / 255.0;
    const double weightB = i == alpha ? 1.0 : b[alpha] / 255.0;
    const double d = std::abs(a[i] * weightA - b[i] * weightB);
    error.mean += d;
    error.worst = std::max(error.worst, d);
  }
  error.mean /= static_cast<double>(a.size());
  return error;
}
} // namespace

TEST(ArtworkStorage, EachPngHasTheColourTypeItIsKnownToBeStoredIn)
{
  struct Case
  {
    const char* storedName;
    int colourType; // 3 palette, 6 RGBA
    bool transparencyChunk;
  };
  const Case cases[] = {
      {"\"BG@2X.PNG\"", 3, false},  {"\"GAIN@2X.PNG\"", 3, true},  {"\"BYPASS@2X.PNG\"", 3, true},
      {"\"HLO@2X.PNG\"", 6, false}, {"\"OVER@2X.PNG\"", 6, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.storedName);
    const Win32Resource* entry = Find(c.storedName);
    ASSERT_NE(entry, nullptr);
    ASSERT_GT(entry->size, 33u);
    EXPECT_EQ(entry->data[24], 8); // bit depth
    EXPECT_EQ(entry->data[25], c.colourType);
    const std::vector<std::string> chunks = ChunkTypes(entry->data, entry->size);
    EXPECT_EQ(Has(chunks, "PLTE"), c.colourType == 3);
    EXPECT_EQ(Has(chunks, "tRNS"), c.transparencyChunk);
  }
}

// What the module holds is the generator's image through its palette, pixel for pixel, and
// the palette costs the drawing little.
TEST(ArtworkStorage, IndexedArtworkDecodesToTheGeneratorsPaletteImage)
{
  const velmo::art::ArtFonts fonts(VELMO_FONT_DIR);
  struct Case
  {
    const char* storedName;
    Image drawn;
    PngKind kind;
  };
  const Case cases[] = {
      {"\"BG@2X.PNG\"", velmo::art::RenderPanel(fonts), PngKind::Indexed},
      {"\"GAIN@2X.PNG\"",
       velmo::art::RenderKnobStrip(velmo::art::kGainFrameSize, velmo::art::kGainFrames,
                                   velmo::art::KnobScale::Stepped),
       PngKind::IndexedWithTransparency},
      {"\"BYPASS@2X.PNG\"", velmo::art::RenderBypassStrip(), PngKind::IndexedWithTransparency},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.storedName);
    const Win32Resource* entry = Find(c.storedName);
    ASSERT_NE(entry, nullptr);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> decoded = DecodeRgba(entry->data, entry->size, w, h);
    ASSERT_EQ(w, c.drawn.Width());
    ASSERT_EQ(h, c.drawn.Height());

    const IndexedImage indexed = velmo::art::IndexedPixels(c.drawn, c.kind);
    EXPECT_LE(indexed.palette.size(), 256u);
    EXPECT_TRUE(decoded == indexed.ToRgba()) << "decoded pixels differ from the palette image";

    std::vector<std::uint8_t> before = c.drawn.ToBytes(4);
    if (c.kind == PngKind::Indexed)
    {
      for (std::size_t i = 3; i < before.size(); i += 4)
        before[i] = 255;
    }
    const ColourError error = Compare(before, decoded);
    // On average well under one level; the worst pixel is a rare translucent glow edge.
    EXPECT_LT(error.mean, 0.5) << "worst " << error.worst;
    EXPECT_LT(error.worst, 40.0) << "mean " << error.mean;
    std::printf("%s: %zu colours, mean error %.3f, worst %.1f\n", c.storedName,
                indexed.palette.size(), error.mean, error.worst);
  }
}

TEST(Quantise, AnImageWithFewColoursKeepsEveryPixelThroughAnIndexedFile)
{
  const std::filesystem::path dir = FreshTestDir();
  for (const PngKind kind : {PngKind::IndexedWithTransparency, PngKind::Rgba})
  {
    SCOPED_TRACE(static_cast<int>(kind));
    const Image picture = TestPicture(64, 16, 40); // 40 x 2 colours and transparent black
    velmo::art::WritePng(picture, dir / "p.png", kind);
    const std::vector<unsigned char> file = ReadFileBytes(dir / "p.png");
    int w = 0, h = 0;
    const std::vector<std::uint8_t> decoded = DecodeRgba(file.data(), file.size(), w, h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 16);
    EXPECT_TRUE(decoded == picture.ToBytes(4));
  }
}

TEST(Quantise, ManyColoursFitThePaletteAndEachPixelKeepsItsAlphaClass)
{
  const Image picture = TestPicture(600, 8, 600); // far more colours than a palette holds
  const std::vector<unsigned char> rgba = picture.ToBytes(4);
  const IndexedImage indexed = velmo::art::Quantise(rgba, 600, 8);
  ASSERT_LE(indexed.palette.size(), 256u);
  const std::vector<std::uint8_t> mapped = indexed.ToRgba();

  for (std::size_t i = 3; i < rgba.size(); i += 4)
  {
    // Transparent stays transparent black, opaque stays opaque, translucent keeps its alpha
    // (the picture has one translucent level).
    ASSERT_EQ(mapped[i], rgba[i]) << "pixel " << i / 4;
    if (rgba[i] == 0)
    {
      ASSERT_EQ(std::memcmp(&mapped[i - 3], "\0\0\0", 3), 0);
    }
  }
  const ColourError error = Compare(rgba, mapped);
  std::printf("ramp: %zu colours, mean error %.3f, worst %.1f\n", indexed.palette.size(),
              error.mean, error.worst);
  EXPECT_LE(error.worst, 3.0); // 600 steps of one ramp over about 127 entries per band
  // Translucent entries come first, so a transparency chunk covers only them.
  bool seenOpaque = false;
  for (const auto& entry : indexed.palette)
  {
    if (entry[3] == 255) seenOpaque = true;
    EXPECT_FALSE(seenOpaque && entry[3] != 255);
  }

  const IndexedImage again = velmo::art::Quantise(rgba, 600, 8);
  EXPECT_EQ(again.palette, indexed.palette);
  EXPECT_EQ(again.indices, indexed.indices);
}
