#pragma once

#include "IParam.h"
#include "IPlugConstants.h"

#include <memory>
#include <vector>

namespace iplug
{
// Owns the parameter objects and is the road by which parameter changes reach the plug-in and
// its editor.
class IEditorDelegate
{
public:
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate();
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  int NParams() const { return static_cast<int>(mParams.size()); }
  IParam* GetParam(int paramIdx) { return mParams[static_cast<size_t>(paramIdx)].get(); }
  const IParam* GetParam(int paramIdx) const
  {
    return mParams[static_cast<size_t>(paramIdx)].get();
  }

  // The plug-in's hook for a changed parameter value; it reads the value itself.
  // Called on whichever thread delivered the change (never the audio thread).
  virtual void ApplyParamChange(int /*paramIdx*/) {}

  // Every road (host, editor, preset) ends here; the source and offset stop at this call.
  virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1);

  // Editor road, called on the user-interface thread by a control: stores the value and runs
  // the change at once with source "UI".
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue);

  // Pushes a value to the editor's controls bound to paramIdx (user-interface thread).
  virtual void SendParameterValueFromDelegate(int /*paramIdx*/, double /*value*/,
                                              bool /*normalized*/)
  {
  }

private:
  std::vector<std::unique_ptr<IParam>> mParams;
};
} // namespace iplug
