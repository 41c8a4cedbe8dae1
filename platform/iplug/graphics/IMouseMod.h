#pragma once

#include "IGraphicsConstants.h"

namespace iplug
{
namespace igraphics
{
// Buttons and modifier keys with a pointer event, and which pointer it is.
struct IMouseMod
{
  bool L = false; // left button
  bool S = false; // Shift
  bool C = false; // Ctrl
  ITouchID touchID = 0;
};
} // namespace igraphics
} // namespace iplug
