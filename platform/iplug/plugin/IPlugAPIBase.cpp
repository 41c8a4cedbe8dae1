#include "IPlugAPIBase.h"

namespace iplug
{
void IPlugAPIBase::SetParameterValueFromHost(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  param->SetNormalized(normalizedValue);
  // The editor's controls follow host changes when the editor's timer next pushes values.
  QueueParamValueForEditor(paramIdx, param->GetNormalized());
  OnParamChange(paramIdx, kHost, -1);
}

void IPlugAPIBase::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  param->SetNormalized(normalizedValue);
  InformHostOfParamChange(paramIdx, param->GetNormalized());
  OnParamChange(paramIdx, kUI, -1);
}
} // namespace iplug
