/*
 * Reduces straight RGBA pixels to a palette and one index per pixel. A histogram of distinct
 * colours is built, and each colour is tagged transparent, translucent or opaque and placed in
 * premultiplied space. That feeds either an exact palette or median cut over boxes that never mix
 * classes, followed by k-means passes whose nearest-entry search stays within a class. The palette
 * is then rounded to bytes, sorted with non-opaque entries first and deduplicated, and each pixel
 * is mapped to its nearest stored entry. Ties are broken by index order and stable sorts, so the
 * output depends only on the input pixels.
 */
#include "Quantise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace velmo::art
{
namespace
{
using Rgba = std::array<std::uint8_t, 4>;

// Refinement passes after median cut; the palette stops changing well before this.
constexpr int kRefinePasses = 24;

enum class AlphaClass
{
  Transparent,
  Translucent,
  Opaque
};

AlphaClass ClassOf(const Rgba& c)
{
  return c[3] == 0 ? AlphaClass::Transparent
                   : (c[3] == 255 ? AlphaClass::Opaque : AlphaClass::Translucent);
}

// Packs r, g, b, a most significant first, so ascending keys order colours by r, then g, b and a;
// FromKey undoes it exactly.
std::uint32_t Key(const Rgba& c)
{
  return static_cast<std::uint32_t>(c[0]) << 24 | static_cast<std::uint32_t>(c[1]) << 16 |
         static_cast<std::uint32_t>(c[2]) << 8 | c[3];
}

Rgba FromKey(std::uint32_t k)
{
  return {static_cast<std::uint8_t>(k >> 24), static_cast<std::uint8_t>(k >> 16),
          static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k)};
}

// Premultiplied, so that colours weigh by how much they show.
using Point = std::array<double, 4>;

Point Premultiplied(const Rgba& c)
{
  const double a = c[3] / 255.0;
  // Colour channels scale by alpha/255 while alpha stays on its 0–255 scale: (200, 100, 0, 128)
  // becomes about (100.4, 50.2, 0, 128), and every transparent colour lands at the origin.
  return {c[0] * a, c[1] * a, c[2] * a, static_cast<double>(c[3])};
}

double Distance(const Point& a, const Point& b)
{
  double sum = 0.0;
  for (int i = 0; i < 4; ++i)
    sum += (a[i] - b[i]) * (a[i] - b[i]);
  return sum;
}

// A palette entry from a premultiplied mean, kept in its class.
Rgba EntryOf(const Point& mean, AlphaClass cls)
{
  if (cls == AlphaClass::Transparent) return {0, 0, 0, 0};
  // Translucent alpha is clamped to 1–254 so that rounding cannot move the entry into another
  // class: a mean alpha of 254.6 rounds to 255 and is held at 254. The colour is then
  // un-premultiplied by that alpha.
  const double a = cls == AlphaClass::Opaque ? 255.0 : std::clamp(std::round(mean[3]), 1.0, 254.0);
  Rgba entry{};
  for (int i = 0; i < 3; ++i)
    entry[i] = static_cast<std::uint8_t>(std::clamp(std::round(mean[i] * 255.0 / a), 0.0, 255.0));
  entry[3] = static_cast<std::uint8_t>(a);
  return entry;
}

struct Colour
{
  Rgba rgba;
  Point point;
  // How many pixels have this colour; it weights every mean, error and split.
  double count;
  AlphaClass cls;
};

struct Box
{
  std::vector<std::size_t> members; // indices into the colour list
  AlphaClass cls;
  double error = 0.0; // count-weighted squared distance from the mean
  Point mean{};
};

void Measure(Box& box, const std::vector<Colour>& colours)
{
  // Count-weighted mean of the members' points; an empty box would divide by a zero total, and
  // only nonempty boxes are ever measured.
  Point sum{};
  double total = 0.0;
  for (const std::size_t m : box.members)
  {
    for (int i = 0; i < 4; ++i)
      sum[i] += colours[m].point[i] * colours[m].count;
    total += colours[m].count;
  }
  for (int i = 0; i < 4; ++i)
    box.mean[i] = sum[i] / total;
  box.error = 0.0;
  for (const std::size_t m : box.members)
    box.error += colours[m].count * Distance(colours[m].point, box.mean);
}

// Splits at the weighted median of the axis along which the box spreads most.
std::pair<Box, Box> Split(const Box& box, const std::vector<Colour>& colours)
{
  // Unnormalised count-weighted variance per axis; max_element picks the first axis on a tie.
  std::array<double, 4> spread{};
  for (const std::size_t m : box.members)
  {
    for (int i = 0; i < 4; ++i)
      spread[i] += colours[m].count * (colours[m].point[i] - box.mean[i]) *
                   (colours[m].point[i] - box.mean[i]);
  }
  const int axis =
      static_cast<int>(std::max_element(spread.begin(), spread.end()) - spread.begin());
  std::vector<std::size_t> sorted = box.members;
  // The stable sort keeps histogram order among equal coordinates, which keeps the split
  // deterministic.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](std::size_t a, std::size_t b)
                   { return colours[a].point[axis] < colours[b].point[axis]; });
  double total = 0.0;
  for (const std::size_t m : sorted)
    total += colours[m].count;
  double running = 0.0;
  // cut is the size of the low half: the shortest prefix whose weight reaches half the total. With
  // counts 1, 1, 5 (total 7, half 3.5) the loop runs out at cut 3, and the clamp brings it back to
  // 2, giving low {1, 1} and high {5}.
  std::size_t cut = 1;
  for (; cut < sorted.size(); ++cut)
  {
    running += colours[sorted[cut - 1]].count;
    if (running >= total / 2.0) break;
  }
  // The clamp keeps both halves nonempty, which needs a box of at least two members.
  cut = std::clamp<std::size_t>(cut, 1, sorted.size() - 1);
  Box low{{sorted.begin(), sorted.begin() + static_cast<long>(cut)}, box.cls};
  Box high{{sorted.begin() + static_cast<long>(cut), sorted.end()}, box.cls};
  Measure(low, colours);
  Measure(high, colours);
  return {std::move(low), std::move(high)};
}

std::size_t Nearest(const Colour& colour, const std::vector<Point>& centres,
                    const std::vector<AlphaClass>& classes)
{
  // Only entries of the colour's own class are considered; if none exists, index 0 is returned.
  std::size_t best = 0;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (std::size_t e = 0; e < centres.size(); ++e)
  {
    if (classes[e] != colour.cls) continue;
    const double d = Distance(colour.point, centres[e]);
    // Strict < lets the lowest index win a tie.
    if (d < bestDistance)
    {
      bestDistance = d;
      best = e;
    }
  }
  return best;
}
} // namespace

std::vector<std::uint8_t> IndexedImage::ToRgba() const
{
  // Each index selects four palette bytes, copied out in pixel order.
  std::vector<std::uint8_t> rgba(indices.size() * 4);
  for (std::size_t i = 0; i < indices.size(); ++i)
    std::copy(palette[indices[i]].begin(), palette[indices[i]].end(), rgba.begin() + 4 * i);
  return rgba;
}

IndexedImage Quantise(const std::vector<std::uint8_t>& rgba, int width, int height, int maxColours)
{
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  if (rgba.size() != pixels * 4) throw std::invalid_argument("pixel count and size disagree");
  // At least three entries so each class can have its own starting box, and at most 256 so every
  // index fits in a byte.
  if (maxColours < 3 || maxColours > 256) throw std::invalid_argument("palette size out of range");

  // Colours in ascending order of their bytes, with how often they occur.
  std::map<std::uint32_t, double> histogram;
  for (std::size_t i = 0; i < pixels; ++i)
    histogram[Key({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]})] += 1.0;
  std::vector<Colour> colours;
  for (const auto& [key, count] : histogram)
  {
    Rgba c = FromKey(key);
    if (c[3] == 0) c = {0, 0, 0, 0}; // a transparent pixel has no colour of its own
    colours.push_back({c, Premultiplied(c), count, ClassOf(c)});
  }

  std::vector<Rgba> entries;
  std::vector<AlphaClass> classes;
  if (colours.size() <= static_cast<std::size_t>(maxColours))
  {
    for (const Colour& c : colours)
    {
      // Different transparent keys all became the same black entry above, so repeats are skipped
      // here.
      if (std::find(entries.begin(), entries.end(), c.rgba) == entries.end())
      {
        entries.push_back(c.rgba);
        classes.push_back(c.cls);
      }
    }
  }
  else
  {
    // One box per class to start, so no entry mixes classes; then split the box that holds the
    // most error until the palette is full.
    std::vector<Box> boxes;
    for (const AlphaClass cls :
         {AlphaClass::Transparent, AlphaClass::Translucent, AlphaClass::Opaque})
    {
      Box box{{}, cls};
      for (std::size_t i = 0; i < colours.size(); ++i)
      {
        if (colours[i].cls == cls) box.members.push_back(i);
      }
      if (!box.members.empty())
      {
        Measure(box, colours);
        boxes.push_back(std::move(box));
      }
    }
    // Splitting stops when the palette is full or when no box has two members left, that is, when
    // each colour has its own box.
    while (boxes.size() < static_cast<std::size_t>(maxColours))
    {
      std::size_t worst = boxes.size();
      for (std::size_t b = 0; b < boxes.size(); ++b)
      {
        // Strict > keeps the lowest index on equal error; a box of one member cannot be split.
        if (boxes[b].members.size() > 1 &&
            (worst == boxes.size() || boxes[b].error > boxes[worst].error))
          worst = b;
      }
      if (worst == boxes.size()) break;
      auto [low, high] = Split(boxes[worst], colours);
      boxes[worst] = std::move(low);
      boxes.push_back(std::move(high));
    }

    std::vector<Point> centres;
    for (const Box& box : boxes)
    {
      centres.push_back(box.mean);
      classes.push_back(box.cls);
    }
    // k-means: each colour joins the nearest centre of its class, each centre moves to its
    // members' weighted mean, and the loop ends early once no centre changes.
    for (int pass = 0; pass < kRefinePasses; ++pass)
    {
      std::vector<Point> sums(centres.size(), Point{});
      std::vector<double> totals(centres.size(), 0.0);
      for (const Colour& c : colours)
      {
        const std::size_t e = Nearest(c, centres, classes);
        for (int i = 0; i < 4; ++i)
          sums[e][i] += c.point[i] * c.count;
        totals[e] += c.count;
      }
      bool moved = false;
      for (std::size_t e = 0; e < centres.size(); ++e)
      {
        if (totals[e] == 0.0) continue; // an entry nobody takes keeps its place
        Point mean;
        for (int i = 0; i < 4; ++i)
          mean[i] = sums[e][i] / totals[e];
        // An exact comparison is enough: once assignments repeat, the sums are formed in the same
        // order and the means repeat bit for bit.
        moved = moved || mean != centres[e];
        centres[e] = mean;
      }
      if (!moved) break;
    }
    // Centres become bytes here, which can make two entries equal; the sort below merges them.
    for (std::size_t e = 0; e < centres.size(); ++e)
      entries.push_back(EntryOf(centres[e], classes[e]));
  }

  // Translucent and transparent entries first, then ascending bytes; equal entries merge.
  std::vector<std::size_t> order(entries.size());
  for (std::size_t e = 0; e < order.size(); ++e)
    order[e] = e;
  // false sorts before true, so non-opaque entries come first and transparent black (key 0) first
  // of all. Key differs for different entries, so equal ranks mean equal entries, which the stable
  // sort leaves adjacent.
  const auto rank = [&](std::size_t e) { return std::pair{entries[e][3] == 255, Key(entries[e])}; };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
  IndexedImage image{width, height, {}, {}};
  for (const std::size_t e : order)
  {
    // Duplicates are adjacent after the sort, so comparing with the last entry kept is enough to
    // merge them.
    if (image.palette.empty() || image.palette.back() != entries[e])
      image.palette.push_back(entries[e]);
  }

  // Each pixel takes the nearest final entry of its class, measured on the stored bytes.
  std::vector<Point> finalPoints;
  std::vector<AlphaClass> finalClasses;
  for (const Rgba& entry : image.palette)
  {
    // Points are rebuilt from the rounded bytes, so pixels are matched against what the file will
    // hold rather than against the unrounded centres.
    finalPoints.push_back(Premultiplied(entry));
    finalClasses.push_back(ClassOf(entry));
  }
  std::map<std::uint32_t, std::uint8_t> indexOf;
  for (const Colour& c : colours)
    indexOf[Key(c.rgba)] = static_cast<std::uint8_t>(Nearest(c, finalPoints, finalClasses));
  image.indices.resize(pixels);
  for (std::size_t i = 0; i < pixels; ++i)
  {
    Rgba c{rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]};
    // Normalised as in the histogram, so every pixel's key is in indexOf and at() finds it.
    if (c[3] == 0) c = {0, 0, 0, 0};
    image.indices[i] = indexOf.at(Key(c));
  }
  return image;
}
} // namespace velmo::art
