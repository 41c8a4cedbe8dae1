#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "Image.h"

namespace velmo::art
{
// An icon file holding the images in the given order, each square and at most 256 pixels:
// the icon directory, then every image as a 32-bit DIB (straight alpha, bottom-up rows) with
// its AND mask, the form that every version of Windows and every icon tool reads.
std::vector<std::uint8_t> IcoBytes(const std::vector<Image>& images);

// Writes IcoBytes(images) to the path; throws on failure.
void WriteIco(const std::vector<Image>& images, const std::filesystem::path& path);
} // namespace velmo::art
