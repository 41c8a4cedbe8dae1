#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "Colour.h"
#include "Geometry.h"

namespace velmo::art
{
// An RGBA picture kept premultiplied, so that layers with soft edges and transparent
// backgrounds composite correctly.
class Image
{
public:
  Image(int width, int height);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

  // Composites the colour, its alpha scaled by coverage, over the pixel (source over).
  void Blend(int x, int y, const Colour& colour, double coverage = 1.0);

  // Runs shader(centre) for every pixel whose square meets the box and composites what it
  // returns; the shader folds its shape's coverage into the returned alpha.
  template <class Shader>
  void Shade(double left, double top, double right, double bottom, Shader&& shader)
  {
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(mWidth, static_cast<int>(std::ceil(right)));
    const int y1 = std::min(mHeight, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y < y1; ++y)
    {
      for (int x = x0; x < x1; ++x)
      {
        const Colour c = shader(Point{x + 0.5, y + 0.5});
        if (c.a > 0.0) Blend(x, y, c);
      }
    }
  }

  template <class Shader> void ShadeAll(Shader&& shader)
  {
    Shade(0.0, 0.0, mWidth, mHeight, shader);
  }

  // Composites another image over this one with its top-left corner at (x, y).
  void Draw(const Image& other, int x, int y);

  // 8-bit samples with straight alpha, rows top to bottom; 3 or 4 channels.
  std::vector<unsigned char> ToBytes(int channels) const;

private:
  int mWidth;
  int mHeight;
  std::vector<float> mPixels; // premultiplied r, g, b, a
};

// Frames stacked top to bottom, frame 1 first.
Image StackVertically(const std::vector<Image>& frames);
} // namespace velmo::art
