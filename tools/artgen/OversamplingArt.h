#pragma once

#include "ArtFonts.h"
#include "Image.h"

namespace velmo::art
{
// The Oversampling switch: a recessed pill with a lamp and its state, frame 1 off (unlit),
// frame 2 on (lit, "2x").
Image RenderOversamplingStrip(const ArtFonts& fonts);
} // namespace velmo::art
