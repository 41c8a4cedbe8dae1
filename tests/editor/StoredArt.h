#pragma once
// The module's stored artwork decoded to RGBA, and an RGBA image to compare window pixels with.
#include "config/ModuleEntry.h"

#include <stb/stb_image.h>

#include <cstddef>
#include <string>
#include <vector>

struct Image
{
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;

  const unsigned char* At(int x, int y) const
  {
    return &rgba[(static_cast<size_t>(y) * w + x) * 4];
  }
};

// The resource stored under that name (quotes included) in this module, decoded; empty when
// there is none or it does not decode.
inline Image StoredArt(const char* storedName)
{
  const Win32ResourceTable& table = *gModuleHandle->resources;
  for (size_t i = 0; i < table.count; ++i)
    if (std::string(table.entries[i].name) == storedName)
    {
      Image image;
      int n = 0;
      unsigned char* p =
          stbi_load_from_memory(table.entries[i].data, static_cast<int>(table.entries[i].size),
                                &image.w, &image.h, &n, 4);
      if (!p) return {};
      image.rgba.assign(p, p + static_cast<size_t>(image.w) * image.h * 4);
      stbi_image_free(p);
      return image;
    }
  return {};
}
