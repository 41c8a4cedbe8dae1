/*
 * Creates one default parameter object per parameter and sends every change, whatever its road, to
 * the plug-in's ApplyParamChange hook.
 */
#include "IEditorDelegate.h"

namespace iplug
{
IEditorDelegate::IEditorDelegate(int nParams)
{
  mParams.reserve(static_cast<size_t>(nParams));
  for (int i = 0; i < nParams; ++i)
    mParams.push_back(std::make_unique<IParam>());
}

IEditorDelegate::~IEditorDelegate() = default;

void IEditorDelegate::OnParamChange(int paramIdx, EParamSource, int)
{
  ApplyParamChange(paramIdx);
}

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  // Stored first, so the hook reads the new value.
  GetParam(paramIdx)->SetNormalized(normalizedValue);
  OnParamChange(paramIdx, kUI, -1);
}
} // namespace iplug
