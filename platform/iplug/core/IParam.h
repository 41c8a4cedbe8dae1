#pragma once

#include "IPlugConstants.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace iplug
{
// One plug-in parameter: its definition, its display texts and its current value. The value is
// an atomic so that the host's threads, the user-interface thread and the audio thread can read
// and write it without a lock.
class IParam
{
public:
  enum EParamType
  {
    kTypeNone,
    kTypeBool,
    kTypeInt,
    kTypeEnum,
    kTypeDouble
  };

  enum EFlags
  {
    kFlagsNone = 0,
    kFlagCannotAutomate = 1,
    kFlagStepped = 2,
    kFlagNegateDisplay = 4,
    kFlagSignDisplay = 8
  };

  enum EParamUnit
  {
    kUnitPercentage,
    kUnitSeconds,
    kUnitMilliseconds,
    kUnitSamples,
    kUnitDB,
    kUnitLinearGain,
    kUnitPan,
    kUnitPhase,
    kUnitDegrees,
    kUnitMeters,
    kUnitRate,
    kUnitRatio,
    kUnitFrequency,
    kUnitOctaves,
    kUnitCents,
    kUnitAbsCents,
    kUnitSemitones,
    kUnitMIDINote,
    kUnitMIDICtrlNum,
    kUnitBPM,
    kUnitBeats,
    kUnitCustom // 21, what a parameter has from its construction
  };

  using DisplayFunc = std::function<void(double, std::string&)>;

  // How normalised values map onto the range. Only the linear shape is used here.
  struct Shape
  {
    virtual ~Shape() = default;
    virtual std::unique_ptr<Shape> Clone() const = 0;
    virtual void Init(const IParam&) {}
    virtual double NormalizedToValue(double normalized, const IParam& param) const = 0;
    virtual double ValueToNormalized(double value, const IParam& param) const = 0;
  };

  struct ShapeLinear : Shape
  {
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapeLinear>(*this); }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
  };

  // While one lives, the definition calls made on its thread (InitInt, InitDouble,
  // SetDisplayText) are appended to it in call order: how a check sees the order in which a
  // plug-in defines its parameters. One at a time on a thread.
  class DefinitionRecording
  {
  public:
    enum ECall
    {
      kInitInt,
      kInitDouble,
      kDisplayText
    };
    struct Call
    {
      const IParam* param;
      ECall call;
      std::string text; // the name, or the display text
      double value;     // the display text's value; 0 for an initialiser
    };

    DefinitionRecording();
    ~DefinitionRecording();
    DefinitionRecording(const DefinitionRecording&) = delete;
    DefinitionRecording& operator=(const DefinitionRecording&) = delete;

    const std::vector<Call>& Calls() const { return mCalls; }

  private:
    friend class IParam;
    std::vector<Call> mCalls;
  };

  IParam();

  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "",
               int flags = 0, const char* group = "");
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = 0, const char* group = "",
                  const Shape& shape = ShapeLinear(), EParamUnit unit = kUnitCustom,
                  DisplayFunc displayFunc = nullptr);
  void SetDisplayText(double value, const char* str);

  // Stepped values go to the nearest step (halves away from zero), then every value is clamped.
  double Constrain(double value) const;

  void Set(double value) { mValue.store(Constrain(value), std::memory_order_relaxed); }
  void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
  double Value() const { return mValue.load(std::memory_order_relaxed); }
  double GetNormalized() const { return ToNormalized(Value()); }
  double ToNormalized(double value) const;
  double FromNormalized(double normalized) const;

  // The text for the current value: a display text when one is defined for exactly this value,
  // else the number at the display precision.
  void GetDisplay(std::string& out, bool withDisplayText = true) const
  {
    GetDisplay(Value(), out, withDisplayText);
  }
  void GetDisplay(double value, std::string& out, bool withDisplayText = true) const;
  void GetDisplayWithLabel(std::string& out, bool withDisplayText = true) const;
  // The label beside the value; empty when the value's whole part has a display text.
  const char* GetLabel() const;
  // The non-empty display text defined for exactly this value, or nullptr.
  const char* GetDisplayText(double value) const;
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }

  const char* GetName() const { return mName; }
  const char* GetGroup() const { return mGroup; }
  const char* GetUnitLabel() const { return mLabel; }
  EParamType Type() const { return mType; }
  EParamUnit Unit() const { return mUnit; }
  int GetFlags() const { return mFlags; }
  bool GetStepped() const { return (mFlags & kFlagStepped) != 0; }
  bool GetCanAutomate() const { return (mFlags & kFlagCannotAutomate) == 0; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  double GetDefault() const { return mDefault; }
  int GetDisplayPrecision() const { return mDisplayPrecision; }

private:
  static void CopyText(char (&field)[kMaxParamTextLen], const char* text);
  // The double initialiser's work, which the integer one runs too; records nothing.
  void Define(const char* name, double defaultVal, double minVal, double maxVal, double step,
              const char* label, int flags, const char* group, const Shape& shape, EParamUnit unit,
              DisplayFunc displayFunc);
  void Record(DefinitionRecording::ECall call, const char* text, double value) const;

  EParamType mType = kTypeNone;
  EParamUnit mUnit = kUnitCustom;
  int mFlags = 0;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  std::atomic<double> mValue{0.0};
  char mName[kMaxParamTextLen] = {};
  char mLabel[kMaxParamTextLen] = {};
  char mGroup[kMaxParamTextLen] = {};
  std::unique_ptr<Shape> mShape;
  DisplayFunc mDisplayFunction;

  struct DisplayText
  {
    double mValue;
    char mText[kMaxParamTextLen];
  };
  std::vector<DisplayText> mDisplayTexts;
};
} // namespace iplug
