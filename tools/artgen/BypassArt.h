#pragma once

#include "Image.h"

namespace velmo::art
{
// The Bypass switch: a tall plate with a jewel lamp over a bat toggle; frame 1 off (lamp dark,
// lever down), frame 2 on (lamp lit, lever up).
Image RenderBypassStrip();
} // namespace velmo::art
