#pragma once

#include <filesystem>

#include "Image.h"
#include "Quantise.h"

namespace velmo::art
{
// How an artwork is stored.
enum class PngKind
{
  Indexed,                 // a palette of opaque colours
  IndexedWithTransparency, // a palette whose translucent entries a transparency chunk gives
  Rgba                     // 8-bit red, green, blue and alpha
};

// The pixels the file will hold: for the indexed kinds the image reduced to its palette (the
// opaque kind drops alpha first), for RGBA the image itself. The file decodes to exactly these.
IndexedImage IndexedPixels(const Image& image, PngKind kind);

// Writes the image through libpng with 8-bit samples; throws on failure.
void WritePng(const Image& image, const std::filesystem::path& path, PngKind kind);
} // namespace velmo::art
