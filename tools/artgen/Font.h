#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "Colour.h"
#include "Image.h"

namespace velmo::art
{
enum class TextAlign
{
  Left,
  Centre,
  Right
};

// A TrueType face rasterised with stb_truetype. Sizes are in pixels per em.
class Font
{
public:
  explicit Font(const std::filesystem::path& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Advance width of the text; tracking is extra space after every character but the last.
  double Measure(std::string_view text, double size, double tracking = 0.0) const;

  // Height of a capital letter above the baseline.
  double CapHeight(double size) const;

  // Draws the text on the baseline, aligned at x.
  void Draw(Image& image, std::string_view text, double x, double baseline, double size,
            const Colour& colour, TextAlign align = TextAlign::Left, double tracking = 0.0) const;

private:
  struct Face;
  std::vector<unsigned char> mData;
  std::unique_ptr<Face> mFace;
};
} // namespace velmo::art
