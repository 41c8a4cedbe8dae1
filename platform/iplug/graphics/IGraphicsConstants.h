#pragma once

namespace iplug
{
namespace igraphics
{
enum class EDirection
{
  Vertical,
  Horizontal
};

// How the corner resizer changes the editor: Scale changes the draw scale, Size the logical size.
enum class EUIResizerMode
{
  Scale,
  Size
};

enum class EAlign
{
  Near,
  Center,
  Far
};

enum class EVAlign
{
  Top,
  Middle,
  Bottom
};

// Identifies a pointer: the mouse is 0, touches carry the platform's identifiers.
using ITouchID = unsigned long long;

constexpr int kNoTag = -1;
constexpr int kNoValIdx = -1;
} // namespace igraphics
} // namespace iplug
