/*
 * Parses the directory of an .ico file and checks each image it lists against the image's own
 * header. ReadIconDirectory reads the 6-byte directory and its 16-byte entries and bounds-checks
 * each entry's offset and size against the file. It then passes the image bytes to CheckPng or
 * CheckDib, depending on the PNG signature; each of these fills in bitCount and png on the
 * IconImage it is given. Every fault ends in a ResourceScriptError, and messages number the images
 * from 1.
 */
#include "IconFile.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ResourceScript.h"

namespace velmo::rc
{
namespace
{
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40; // BITMAPINFOHEADER, the one header icons use
constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// ICO and DIB fields are little-endian; Be32 serves PNG, whose chunk fields are big-endian.
unsigned Le16(const unsigned char* p)
{
  return p[0] | p[1] << 8;
}

std::uint32_t Le32(const unsigned char* p)
{
  return Le16(p) | static_cast<std::uint32_t>(Le16(p + 2)) << 16;
}

std::uint32_t Be32(const unsigned char* p)
{
  return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

[[noreturn]] void Fail(const std::string& message)
{
  throw ResourceScriptError(message);
}

[[noreturn]] void FailImage(std::size_t index, const std::string& message)
{
  Fail("image " + std::to_string(index + 1) + ": " + message);
}

// A PNG image: its IHDR chunk, which must come first, gives the size and the sample layout.
void CheckPng(const unsigned char* data, IconImage& image, std::size_t index)
{
  // 33 bytes cover the 8-byte signature, the chunk length and type, the 13-byte IHDR body and its
  // CRC; the length at offset 8 must be 13 and the type at offset 12 must be IHDR.
  if (image.size < 33 || Be32(data + 8) != 13 ||
      std::string_view(reinterpret_cast<const char*>(data + 12), 4) != "IHDR")
    FailImage(index, "PNG without its IHDR header");
  const std::uint32_t width = Be32(data + 16);
  const std::uint32_t height = Be32(data + 20);
  if (width != static_cast<std::uint32_t>(image.width) ||
      height != static_cast<std::uint32_t>(image.height))
    FailImage(index, "PNG of " + std::to_string(width) + "x" + std::to_string(height) +
                         " where the directory says " + std::to_string(image.width) + "x" +
                         std::to_string(image.height));
  const int depth = data[24];
  const int colourType = data[25];
  // Samples per pixel by PNG colour type: type 2 (RGB) gives 3, type 4 (grey with alpha) gives 2,
  // type 6 (RGBA) gives 4, and any other type, grey or palette, gives 1. Depth 8 with type 6 gives
  // a bitCount of 32.
  const int samples = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  image.bitCount = depth * samples;
  image.png = true;
}

// A DIB image: the colour rows, then the 1-bit AND mask, both bottom-up; the header counts
// their rows together.
void CheckDib(const unsigned char* data, IconImage& image, std::size_t index)
{
  if (image.size < kInfoHeaderSize || Le32(data) != kInfoHeaderSize)
    FailImage(index, "neither a PNG nor a DIB with a BITMAPINFOHEADER");
  const auto width = static_cast<std::int32_t>(Le32(data + 4));
  const auto height = static_cast<std::int32_t>(Le32(data + 8));
  // The height counts colour rows and mask rows together, so a 32×32 entry needs a 32×64 header;
  // because the fields are read as signed, a negative size fails here too.
  if (width != image.width || height != 2 * image.height)
    FailImage(index, "DIB of " + std::to_string(width) + "x" + std::to_string(height) +
                         " where the directory's " + std::to_string(image.width) + "x" +
                         std::to_string(image.height) + " needs " + std::to_string(image.width) +
                         "x" + std::to_string(2 * image.height) + " (colours and mask)");
  if (Le16(data + 12) != 1) FailImage(index, "DIB with other than one plane");
  const int bits = static_cast<int>(Le16(data + 14));
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    FailImage(index, "DIB of " + std::to_string(bits) + " bits per pixel");
  if (Le32(data + 16) != 0) FailImage(index, "compressed DIB (icons take BI_RGB only)");

  const std::uint32_t used = Le32(data + 32);
  // Above 8 bits per pixel there is no palette; otherwise biClrUsed gives the entry count, with 0
  // meaning the full 2^bits.
  const std::uint64_t paletteEntries = bits > 8 ? 0 : used != 0 ? used : 1u << bits;
  if (paletteEntries > (1u << std::min(bits, 8))) FailImage(index, "DIB palette too large");
  // Rows are padded to whole 32-bit words. A 32-pixel row at 4 bits takes (128 + 31) / 32 × 4 = 16
  // bytes and its mask row takes 4 bytes, so a 32×32 4-bit image needs 40 + 16 × 4 + 32 × (16 + 4)
  // = 744 bytes.
  const std::uint64_t colourRow = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  const std::uint64_t maskRow = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
  const std::uint64_t needed = kInfoHeaderSize + paletteEntries * 4 +
                               static_cast<std::uint64_t>(image.height) * (colourRow + maskRow);
  if (needed > image.size)
    FailImage(index, "DIB needs " + std::to_string(needed) + " bytes, the entry gives " +
                         std::to_string(image.size));
  image.bitCount = bits;
  image.png = false;
}
} // namespace

std::vector<IconImage> ReadIconDirectory(const std::vector<unsigned char>& bytes)
{
  // The reserved first word must be 0; the type word that follows is 1 for an icon and 2 for a
  // cursor.
  if (bytes.size() < kDirectorySize || Le16(bytes.data()) != 0)
    Fail("not an icon file (no icon directory)");
  const unsigned type = Le16(bytes.data() + 2);
  if (type == 2) Fail("a cursor file, not an icon");
  if (type != 1) Fail("not an icon file (directory type " + std::to_string(type) + ")");
  const std::size_t count = Le16(bytes.data() + 4);
  if (count == 0) Fail("icon file without images");
  // Image data may only start after the directory and all its entries; count is at most 65535, so
  // this sum cannot overflow.
  const std::size_t dataStart = kDirectorySize + kEntrySize * count;
  if (bytes.size() < dataStart)
    Fail("icon directory of " + std::to_string(count) + " entries runs past the end of the file");

  std::vector<IconImage> images;
  for (std::size_t i = 0; i < count; ++i)
  {
    const unsigned char* entry = bytes.data() + kDirectorySize + kEntrySize * i;
    // A width or height of 0 in the directory stands for 256.
    IconImage image{entry[0] == 0 ? 256 : entry[0],
                    entry[1] == 0 ? 256 : entry[1],
                    0,
                    false,
                    Le32(entry + 12),
                    Le32(entry + 8)};
    // Byte 3 of an entry is reserved; byte 2, the palette size, is not checked.
    if (entry[3] != 0) FailImage(i, "reserved byte not zero");
    // A plane count of 0 or 1 is accepted.
    if (Le16(entry + 4) > 1) FailImage(i, "more than one plane");
    // offset is compared with the file size before it is subtracted, so bytes.size() - offset
    // cannot wrap; an empty image is rejected.
    if (image.size == 0 || image.offset < dataStart || image.offset > bytes.size() ||
        image.size > bytes.size() - image.offset)
      FailImage(i, "data outside the file's images (offset " + std::to_string(image.offset) + ", " +
                       std::to_string(image.size) + " bytes, file of " +
                       std::to_string(bytes.size()) + ")");
    const unsigned char* data = bytes.data() + image.offset;
    // Anything that does not start with the 8-byte PNG signature is checked as a DIB.
    if (image.size >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), data))
      CheckPng(data, image, i);
    else
      CheckDib(data, image, i);
    images.push_back(image);
  }
  return images;
}
} // namespace velmo::rc
