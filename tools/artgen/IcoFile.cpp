#include "IcoFile.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace velmo::art
{
namespace
{
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40; // BITMAPINFOHEADER

void Put16(std::vector<std::uint8_t>& out, std::size_t at, unsigned value)
{
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
  Put16(out, at, value & 0xFFFF);
  Put16(out, at + 2, value >> 16);
}

// The rows of a 1-bit mask are padded to whole 32-bit words.
std::size_t MaskRowBytes(int width)
{
  return (static_cast<std::size_t>(width) + 31) / 32 * 4;
}

std::size_t DibSize(int size)
{
  const std::size_t rows = static_cast<std::size_t>(size);
  return kInfoHeaderSize + rows * rows * 4 + rows * MaskRowBytes(size);
}

void PutDib(const Image& image, std::vector<std::uint8_t>& out, std::size_t at)
{
  const int size = image.Width();
  const std::size_t pixelBytes = static_cast<std::size_t>(size) * size * 4;
  Put32(out, at, kInfoHeaderSize);
  Put32(out, at + 4, static_cast<std::uint32_t>(size));
  // An icon's DIB counts the colour rows and the mask rows together.
  Put32(out, at + 8, static_cast<std::uint32_t>(2 * size));
  Put16(out, at + 12, 1);  // planes
  Put16(out, at + 14, 32); // bits per pixel
  Put32(out, at + 16, 0);  // BI_RGB
  Put32(out, at + 20, static_cast<std::uint32_t>(DibSize(size) - kInfoHeaderSize));
  // Resolution and palette counts stay zero.

  const std::vector<unsigned char> rgba = image.ToBytes(4);
  const std::size_t colours = at + kInfoHeaderSize;
  const std::size_t mask = colours + pixelBytes;
  for (int row = 0; row < size; ++row)
  {
    const int y = size - 1 - row; // bottom-up
    for (int x = 0; x < size; ++x)
    {
      const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      std::uint8_t* q = &out[colours + (static_cast<std::size_t>(row) * size + x) * 4];
      // A pixel the mask leaves out is black, so that drawing by the mask alone (screen AND
      // mask, then XOR colour) leaves the screen there as it was.
      if (p[3] == 0)
      {
        out[mask + row * MaskRowBytes(size) + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        continue;
      }
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
      q[3] = p[3];
    }
  }
}
} // namespace

std::vector<std::uint8_t> IcoBytes(const std::vector<Image>& images)
{
  if (images.empty() || images.size() > 0xFFFF)
    throw std::invalid_argument("an icon holds 1 to 65535 images");
  std::size_t total = kDirectorySize + kEntrySize * images.size();
  for (const Image& image : images)
  {
    if (image.Width() != image.Height() || image.Width() < 1 || image.Width() > 256)
      throw std::invalid_argument("icon images are square, 1 to 256 pixels");
    total += DibSize(image.Width());
  }

  std::vector<std::uint8_t> out(total, 0);
  Put16(out, 2, 1); // an icon, not a cursor
  Put16(out, 4, static_cast<unsigned>(images.size()));
  std::size_t offset = kDirectorySize + kEntrySize * images.size();
  for (std::size_t i = 0; i < images.size(); ++i)
  {
    const int size = images[i].Width();
    const std::size_t entry = kDirectorySize + kEntrySize * i;
    out[entry] = static_cast<std::uint8_t>(size & 0xFF); // 256 is written as 0
    out[entry + 1] = static_cast<std::uint8_t>(size & 0xFF);
    // Colour count and reserved byte stay zero: no palette.
    Put16(out, entry + 4, 1);
    Put16(out, entry + 6, 32);
    Put32(out, entry + 8, static_cast<std::uint32_t>(DibSize(size)));
    Put32(out, entry + 12, static_cast<std::uint32_t>(offset));
    PutDib(images[i], out, offset);
    offset += DibSize(size);
  }
  return out;
}

void WriteIco(const std::vector<Image>& images, const std::filesystem::path& path)
{
  const std::vector<std::uint8_t> bytes = IcoBytes(images);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write '" + path.string() + "'");
}
} // namespace velmo::art
