#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmo::rc
{
// One image of an icon file, as its directory entry and its own header give it.
struct IconImage
{
  int width;    // pixels, 1 to 256
  int height;   // pixels, 1 to 256
  int bitCount; // bits per pixel of the image itself
  bool png;     // stored as a PNG (Windows Vista on), else as a DIB with its AND mask
  std::uint32_t offset;
  std::uint32_t size;
};

// Reads the directory of an .ico file and checks every image it lists: that it lies within
// the file after the directory, and that its header (a DIB's BITMAPINFOHEADER or a PNG's IHDR)
// agrees with the entry's size and holds all its pixels. Throws ResourceScriptError naming the
// first fault.
std::vector<IconImage> ReadIconDirectory(const std::vector<unsigned char>& bytes);
} // namespace velmo::rc
