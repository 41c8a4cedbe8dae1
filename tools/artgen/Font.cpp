/*
 * Reads a whole TrueType file into mData and sets up stb_truetype over those bytes, which the font
 * info keeps pointing into, so mData lives as long as the Face. Measure adds up the advances,
 * kerning and tracking. Draw calls Measure to place the text for its alignment, then walks the
 * same advances while rasterising each glyph at its subpixel position and blending its coverage
 * into the image. Each byte of the text is used as a codepoint from 0 to 255.
 */
#include "Font.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb/stb_truetype.h>

namespace velmo::art
{
struct Font::Face
{
  stbtt_fontinfo info{};
};

Font::Font(const std::filesystem::path& file) : mFace(std::make_unique<Face>())
{
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open font '" + file.string() + "'");
  mData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Uses the first font in the file; a negative offset means no font was found.
  const int offset = stbtt_GetFontOffsetForIndex(mData.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&mFace->info, mData.data(), offset))
    throw std::runtime_error("not a TrueType font: '" + file.string() + "'");
}

Font::~Font() = default;

double Font::Measure(std::string_view text, double size, double tracking) const
{
  // Font metrics come in font units, and this factor converts them to pixels at size pixels per
  // em.
  const double scale = stbtt_ScaleForMappingEmToPixels(&mFace->info, static_cast<float>(size));
  double width = 0.0;
  for (std::size_t i = 0; i < text.size(); ++i)
  {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&mFace->info, static_cast<unsigned char>(text[i]), &advance,
                               &bearing);
    width += advance * scale;
    // Kerning and tracking are added only between characters, so a two-letter text gets one
    // kerning pair and one tracking step.
    if (i + 1 < text.size())
    {
      width += stbtt_GetCodepointKernAdvance(&mFace->info, static_cast<unsigned char>(text[i]),
                                             static_cast<unsigned char>(text[i + 1])) *
               scale;
      width += tracking;
    }
  }
  return width;
}

double Font::CapHeight(double size) const
{
  const double scale = stbtt_ScaleForMappingEmToPixels(&mFace->info, static_cast<float>(size));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBox(&mFace->info, 'H', &x0, &y0, &x1, &y1);
  // y1 is the top of the H glyph in font units, where y grows upward, so scaling it gives the
  // height above the baseline.
  return y1 * scale;
}

void Font::Draw(Image& image, std::string_view text, double x, double baseline, double size,
                const Colour& colour, TextAlign align, double tracking) const
{
  const float scale = stbtt_ScaleForMappingEmToPixels(&mFace->info, static_cast<float>(size));
  const double width = Measure(text, size, tracking);
  // For example, with a width of 40 and x at 100, Centre starts the pen at 80 and Right starts it
  // at 60.
  double penX = align == TextAlign::Left     ? x
                : align == TextAlign::Centre ? x - width * 0.5
                                             : x - width;
  const int baselineY = static_cast<int>(std::lround(baseline));

  std::vector<unsigned char> glyph;
  for (std::size_t i = 0; i < text.size(); ++i)
  {
    const int codepoint = static_cast<unsigned char>(text[i]);
    // The pen is split into a whole-pixel origin and a fractional shift in [0, 1), so glyphs are
    // rasterised at subpixel positions rather than rounded.
    const double originX = std::floor(penX);
    const float shiftX = static_cast<float>(penX - originX);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&mFace->info, codepoint, scale, scale, shiftX, 0.0f, &x0,
                                        &y0, &x1, &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    // Glyphs with an empty box, such as a space, are not rasterised but still advance the pen.
    if (w > 0 && h > 0)
    {
      glyph.assign(static_cast<std::size_t>(w) * h, 0);
      stbtt_MakeCodepointBitmapSubpixel(&mFace->info, glyph.data(), w, h, w, scale, scale, shiftX,
                                        0.0f, codepoint);
      for (int gy = 0; gy < h; ++gy)
      {
        for (int gx = 0; gx < w; ++gx)
        {
          const unsigned char value = glyph[static_cast<std::size_t>(gy) * w + gx];
          if (value)
            image.Blend(static_cast<int>(originX) + x0 + gx, baselineY + y0 + gy, colour,
                        value / 255.0);
        }
      }
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&mFace->info, codepoint, &advance, &bearing);
    penX += advance * scale;
    if (i + 1 < text.size())
      penX += stbtt_GetCodepointKernAdvance(&mFace->info, codepoint,
                                            static_cast<unsigned char>(text[i + 1])) *
                  scale +
              tracking;
  }
}
} // namespace velmo::art
