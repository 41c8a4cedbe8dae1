#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace velmo::art
{
// An image defined by a palette: one index per pixel, rows top to bottom.
struct IndexedImage
{
  int width = 0;
  int height = 0;
  std::vector<std::array<std::uint8_t, 4>> palette; // straight r, g, b, a
  std::vector<std::uint8_t> indices;

  // The pixels the palette gives, as 8-bit straight RGBA: what a decoder returns.
  std::vector<std::uint8_t> ToRgba() const;
};

// Reduces 8-bit straight RGBA pixels to at most maxColours palette entries. Pixels keep their
// class: fully transparent ones map to one transparent black entry, opaque ones to opaque
// entries and the others to translucent entries. An image that already has no more colours
// than that keeps every pixel exactly. Otherwise the palette comes from median cut refined by
// k-means in premultiplied space, every pixel taking its nearest entry. Nothing depends on
// chance: the same pixels always give the same palette. Translucent entries come first, so
// a transparency chunk need only cover them.
IndexedImage Quantise(const std::vector<std::uint8_t>& rgba, int width, int height,
                      int maxColours = 256);
} // namespace velmo::art
