/*
 * Holds a picture as premultiplied float RGBA, four floats per pixel in row order. Blend and the
 * Shade templates composite straight-alpha colours into it, Draw composites one premultiplied
 * image over another, and ToBytes converts back to straight 8-bit samples at the end;
 * StackVertically builds film strips with Draw.
 */
#include "Image.h"

#include <stdexcept>

namespace velmo::art
{
Image::Image(int width, int height)
    : mWidth(width), mHeight(height), mPixels(static_cast<std::size_t>(width) * height * 4, 0.0f)
{
}

// Stores colour times alpha, so a straight red at alpha 0.5 over an empty pixel leaves 0.5 in red
// and in alpha; ToBytes later divides back to 1.0 and writes 255.
void Image::Blend(int x, int y, const Colour& colour, double coverage)
{
  // Pixels outside the image are ignored, so shapes may run over the edges.
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
  const double a = Clamp01(colour.a * coverage);
  if (a <= 0.0) return;
  float* p = &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 4];
  const double keep = 1.0 - a;
  p[0] = static_cast<float>(Clamp01(colour.r) * a + p[0] * keep);
  p[1] = static_cast<float>(Clamp01(colour.g) * a + p[1] * keep);
  p[2] = static_cast<float>(Clamp01(colour.b) * a + p[2] * keep);
  p[3] = static_cast<float>(a + p[3] * keep);
}

void Image::Draw(const Image& other, int x, int y)
{
  for (int sy = 0; sy < other.mHeight; ++sy)
  {
    for (int sx = 0; sx < other.mWidth; ++sx)
    {
      const int dx = x + sx;
      const int dy = y + sy;
      if (dx < 0 || dy < 0 || dx >= mWidth || dy >= mHeight) continue;
      const float* s = &other.mPixels[(static_cast<std::size_t>(sy) * other.mWidth + sx) * 4];
      float* d = &mPixels[(static_cast<std::size_t>(dy) * mWidth + dx) * 4];
      // The source is already premultiplied, so its channels are added without scaling by alpha.
      const float keep = 1.0f - s[3];
      for (int c = 0; c < 4; ++c)
        d[c] = s[c] + d[c] * keep;
    }
  }
}

std::vector<unsigned char> Image::ToBytes(int channels) const
{
  // With three channels the premultiplied values are written as they are, which is the picture
  // composited over black.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(mWidth) * mHeight * channels);
  const auto toByte = [](double v)
  { return static_cast<unsigned char>(std::lround(Clamp01(v) * 255.0)); };
  for (std::size_t i = 0, n = static_cast<std::size_t>(mWidth) * mHeight; i < n; ++i)
  {
    const float* p = &mPixels[i * 4];
    const double a = p[3];
    unsigned char* out = &bytes[i * channels];
    for (int c = 0; c < 3; ++c)
    {
      // A transparent pixel has no colour of its own: store black.
      const double straight = channels == 3 ? p[c] : (a > 0.0 ? p[c] / a : 0.0);
      out[c] = toByte(straight);
    }
    if (channels == 4) out[3] = toByte(a);
  }
  return bytes;
}

Image StackVertically(const std::vector<Image>& frames)
{
  if (frames.empty()) throw std::invalid_argument("no frames to stack");
  const int width = frames.front().Width();
  const int height = frames.front().Height();
  Image strip(width, height * static_cast<int>(frames.size()));
  for (std::size_t i = 0; i < frames.size(); ++i)
    strip.Draw(frames[i], 0, height * static_cast<int>(i));
  return strip;
}

} // namespace velmo::art
