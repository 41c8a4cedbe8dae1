/*
 * Defines a parameter's range, step, labels and display, converts between plain and normalized
 * values through a replaceable shape, and formats values for display. Both Init calls set every
 * field through Define; while a DefinitionRecording lives on the calling thread, each Init and
 * display-text call is also logged to it.
 */
#include "IParam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace iplug
{
double IParam::ShapeLinear::NormalizedToValue(double normalized, const IParam& param) const
{
  // Example: with GetMin 0 and GetRange 10, normalized 0.3 gives 3.
  return param.GetMin() + normalized * param.GetRange();
}

double IParam::ShapeLinear::ValueToNormalized(double value, const IParam& param) const
{
  return (value - param.GetMin()) / param.GetRange();
}

namespace
{
thread_local IParam::DefinitionRecording* tRecording = nullptr;
} // namespace

IParam::DefinitionRecording::DefinitionRecording()
{
  // Only calls on this thread are recorded, and only until this object is destroyed.
  tRecording = this;
}

IParam::DefinitionRecording::~DefinitionRecording()
{
  tRecording = nullptr;
}

void IParam::Record(DefinitionRecording::ECall call, const char* text, double value) const
{
  if (tRecording) tRecording->mCalls.push_back({this, call, text ? text : "", value});
}

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

void IParam::CopyText(char (&field)[kMaxParamTextLen], const char* text)
{
  // Null becomes empty and longer text is cut to fit, always terminated.
  std::snprintf(field, kMaxParamTextLen, "%s", text ? text : "");
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label,
                     int flags, const char* group)
{
  Record(DefinitionRecording::kInitInt, name, 0.0);
  // Set before Define, which changes the type only while it is still none, so the parameter stays
  // an integer.
  if (mType == kTypeNone) mType = kTypeInt;
  Define(name, defaultVal, minVal, maxVal, 1.0, label, flags | kFlagStepped, group, ShapeLinear(),
         kUnitCustom, nullptr);
}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal,
                        double step, const char* label, int flags, const char* group,
                        const Shape& shape, EParamUnit unit, DisplayFunc displayFunc)
{
  Record(DefinitionRecording::kInitDouble, name, 0.0);
  Define(name, defaultVal, minVal, maxVal, step, label, flags, group, shape, unit,
         std::move(displayFunc));
}

void IParam::Define(const char* name, double defaultVal, double minVal, double maxVal, double step,
                    const char* label, int flags, const char* group, const Shape& shape,
                    EParamUnit unit, DisplayFunc displayFunc)
{
  if (mType == kTypeNone) mType = kTypeDouble;
  CopyText(mName, name);
  CopyText(mLabel, label);
  CopyText(mGroup, group);
  mMin = minVal;
  // The range is widened to at least one step: min 0, max 0, step 1 gives max 1.
  mMax = (minVal + step > maxVal) ? minVal + step : maxVal;
  mStep = step;
  mDefault = defaultVal;
  mUnit = unit;
  mFlags = flags;
  mDisplayFunction = std::move(displayFunc);
  // Comes after min, max, step and default are set, since Constrain reads them.
  mValue.store(Constrain(defaultVal), std::memory_order_relaxed);

  mDisplayPrecision = 0;
  // Counts decimals until the step is whole: 0.5 gives 1, 0.25 gives 2; the cap of 6 ends the loop
  // for steps that never become whole.
  for (double s = step; mDisplayPrecision < 6 && s != std::floor(s); s *= 10.0)
    ++mDisplayPrecision;

  mShape = shape.Clone();
  // Init runs on the finished parameter, after every field above is set.
  mShape->Init(*this);
}

void IParam::SetDisplayText(double value, const char* str)
{
  Record(DefinitionRecording::kDisplayText, str, value);
  DisplayText entry{value, {}};
  CopyText(entry.mText, str);
  mDisplayTexts.push_back(entry);
}

double IParam::Constrain(double value) const
{
  // A value that is not a number lies in no range; a corrupt chunk or host must not store one.
  if (std::isnan(value)) value = std::isnan(mDefault) ? mMin : mDefault;
  // Rounds to a multiple of the step counted from 0, not from mMin: step 1 turns 2.6 into 3.
  if (GetStepped()) value = std::round(value / mStep) * mStep;
  return std::clamp(value, mMin, mMax);
}

double IParam::ToNormalized(double value) const
{
  return std::clamp(mShape->ValueToNormalized(value, *this), 0.0, 1.0);
}

double IParam::FromNormalized(double normalized) const
{
  return mShape->NormalizedToValue(std::clamp(normalized, 0.0, 1.0), *this);
}

const char* IParam::GetDisplayText(double value) const
{
  for (const DisplayText& entry : mDisplayTexts)
    if (entry.mValue == value) return entry.mText[0] ? entry.mText : nullptr;
  return nullptr;
}

void IParam::GetDisplay(double value, std::string& out, bool withDisplayText) const
{
  if (withDisplayText)
    if (const char* text = GetDisplayText(value))
    {
      out = text;
      return;
    }

  if (mDisplayFunction)
  {
    mDisplayFunction(value, out);
    return;
  }

  double shown = (mFlags & kFlagNegateDisplay) ? -value : value;
  if (shown == 0.0) shown = 0.0; // minus zero shows as zero

  char buf[64];
  const char* sign = ((mFlags & kFlagSignDisplay) && shown > 0.0) ? "+" : "";
  // Precision 0 rounds half away from zero, so 2.5 shows as "3"; precision 2 shows 1.5 as "1.50".
  if (mDisplayPrecision == 0)
    std::snprintf(buf, sizeof buf, "%s%lld", sign, static_cast<long long>(std::llround(shown)));
  else
    std::snprintf(buf, sizeof buf, "%s%.*f", sign, mDisplayPrecision, shown);
  out = buf;
}

const char* IParam::GetLabel() const
{
  // Example: a value of 3.7 checks the display text of 3; if one exists the label is dropped.
  const double whole = std::trunc(Value());
  return GetDisplayText(whole) ? "" : mLabel;
}

void IParam::GetDisplayWithLabel(std::string& out, bool withDisplayText) const
{
  GetDisplay(out, withDisplayText);
  const char* label = GetLabel();
  if (label[0])
  {
    out += ' ';
    out += label;
  }
}
} // namespace iplug
