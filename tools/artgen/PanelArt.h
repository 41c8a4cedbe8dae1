#pragma once

#include "ArtFonts.h"
#include "Image.h"

namespace velmo::art
{
// The background: brushed dark panel, product name, control names and the knobs' scales.
Image RenderPanel(const ArtFonts& fonts);
} // namespace velmo::art
