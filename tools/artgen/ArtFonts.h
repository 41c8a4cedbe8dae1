#pragma once

#include <filesystem>

#include "Font.h"

namespace velmo::art
{
// The Roboto weights the artwork uses, from one font directory.
struct ArtFonts
{
  explicit ArtFonts(const std::filesystem::path& dir)
      : regular(dir / "Roboto-Regular.ttf"), medium(dir / "Roboto-Medium.ttf"),
        light(dir / "Roboto-Light.ttf")
  {
  }

  Font regular;
  Font medium;
  Font light;
};
} // namespace velmo::art
