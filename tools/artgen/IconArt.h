#pragma once

#include <array>

#include "Image.h"

namespace velmo::art
{
// The sizes the module's icon is drawn at, in pixels: small, large and extra-large icons.
constexpr std::array<int, 3> kIconSizes{16, 32, 48};

// The module's icon at size x size pixels: one of the panel's knobs, its scale lit partway, on
// a rounded plate of the panel's metal.
Image RenderIcon(int size);
} // namespace velmo::art
