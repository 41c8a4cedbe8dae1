/*
 * Writes an Image to a PNG file through libpng, either as 8-bit RGBA or as palette indices that
 * come from Quantise. WritePng first gathers everything the file will hold into a PngContent: the
 * header fields, the palette, the transparency chunk and row pointers into one sample buffer. Only
 * then does it hand that content to WriteWithLibpng, so the frame that libpng may long-jump out of
 * owns no objects. IndexedPixels is the step both indexed kinds share to turn an image into
 * indices and a palette.
 */
#include "PngFile.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <png.h>

namespace velmo::art
{
namespace
{
// Opaque artwork reduced to a palette: alpha is dropped before the colours are counted.
std::vector<std::uint8_t> OpaqueRgba(const Image& image)
{
  // Each three-byte sample is copied and given a fourth byte of 255, so Quantise sees only opaque
  // colours and never builds a translucent entry.
  const std::vector<unsigned char> rgb = image.ToBytes(3);
  std::vector<std::uint8_t> rgba(rgb.size() / 3 * 4, 255);
  for (std::size_t i = 0; i < rgb.size() / 3; ++i)
  {
    for (int c = 0; c < 3; ++c)
      rgba[4 * i + c] = rgb[3 * i + c];
  }
  return rgba;
}

struct FileCloser
{
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// What one file holds, prepared before libpng starts.
struct PngContent
{
  png_uint_32 width;
  png_uint_32 height;
  int colourType;
  std::vector<png_color> palette;
  std::vector<png_byte> alpha; // the transparency chunk, empty for none
  // One pointer per row into the caller's sample buffer, which must outlive the write.
  std::vector<png_bytep> rows;
};

// libpng reports a failure by a long jump back here, so this frame holds nothing with a
// destructor; the caller owns every buffer.
bool WriteWithLibpng(std::FILE* file, const PngContent& content)
{
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns nonzero when a later libpng call fails and jumps back here; both failure paths
  // free the structs and report false.
  if (!info || setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, content.width, content.height, 8, content.colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!content.palette.empty())
    png_set_PLTE(png, info, content.palette.data(), static_cast<int>(content.palette.size()));
  if (!content.alpha.empty())
    png_set_tRNS(png, info, content.alpha.data(), static_cast<int>(content.alpha.size()), nullptr);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(content.rows.data()));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}
} // namespace

IndexedImage IndexedPixels(const Image& image, PngKind kind)
{
  const int w = image.Width();
  const int h = image.Height();
  // Only the Indexed kind drops alpha; every other kind quantises all four bytes, so transparent
  // and translucent pixels keep their own entries.
  if (kind == PngKind::Indexed) return Quantise(OpaqueRgba(image), w, h);
  return Quantise(image.ToBytes(4), w, h);
}

void WritePng(const Image& image, const std::filesystem::path& path, PngKind kind)
{
  PngContent content{static_cast<png_uint_32>(image.Width()),
                     static_cast<png_uint_32>(image.Height()),
                     PNG_COLOR_TYPE_RGB_ALPHA,
                     {},
                     {},
                     {}};
  std::vector<std::uint8_t> samples;
  std::size_t rowBytes = 0;
  if (kind == PngKind::Rgba)
  {
    samples = image.ToBytes(4);
    rowBytes = static_cast<std::size_t>(content.width) * 4;
  }
  else
  {
    const IndexedImage indexed = IndexedPixels(image, kind);
    content.colourType = PNG_COLOR_TYPE_PALETTE;
    for (const auto& entry : indexed.palette)
    {
      content.palette.push_back({entry[0], entry[1], entry[2]});
      // Translucent entries come first; the chunk ends before the first opaque one.
      if (entry[3] != 255 && content.alpha.size() + 1 == content.palette.size())
        content.alpha.push_back(entry[3]);
    }
    // Indexed pixels went through OpaqueRgba, so every entry should be opaque; a transparency
    // chunk here is reported as a logic error rather than an I/O one.
    if (kind == PngKind::Indexed && !content.alpha.empty())
      throw std::logic_error("an opaque palette with translucent entries");
    samples = indexed.indices;
    // Indices are one byte each, so an indexed row is width bytes, against 4 × width for RGBA.
    rowBytes = content.width;
  }
  for (png_uint_32 y = 0; y < content.height; ++y)
    content.rows.push_back(samples.data() + rowBytes * y);

  const std::string name = path.string();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "wb"));
  // fflush surfaces write errors still held in the stdio buffer before the closer runs; any
  // failure throws an error that names the path.
  if (!file || !WriteWithLibpng(file.get(), content) || std::fflush(file.get()) != 0)
    throw std::runtime_error("cannot write '" + name + "'");
}
} // namespace velmo::art
