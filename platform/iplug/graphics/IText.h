#pragma once

#include "IColor.h"
#include "IGraphicsConstants.h"

#include <string>

namespace iplug
{
namespace igraphics
{
// A text style: font, size, colour, alignment within the bounds it is drawn in, and the colours
// of a text-entry field.
struct IText
{
  float mSize = 14.f;
  IColor mFGColor = COLOR_BLACK;
  std::string mFont = "Roboto-Regular";
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;
  float mAngle = 0.f; // every text of this editor is upright
  IColor mTextEntryBGColor = COLOR_WHITE;
  IColor mTextEntryFGColor = COLOR_BLACK;
};

// The framework's default text style.
inline const IText DEFAULT_TEXT{};
} // namespace igraphics
} // namespace iplug
