/*
 * Ties the AAX editor object to the plug-in's editor delegate. CreateViewContents finds the
 * plug-in and registers as its observer. CreateViewContainer opens the editor in the host's view
 * and DeleteViewContainer closes it. Uninitialize and the destructor both detach, and mPlug is the
 * only state they share.
 */
#include "AAX_CEffectGUI_IPLUG.h"

#include "IGraphics.h"
#include "IPluginBase.h"

#include "AAX_IEffectParameters.h"

namespace iplug
{
IACFUnknown* AAX_CEffectGUI_IPLUG::Create()
{
  return static_cast<AAX_IEffectGUI*>(new AAX_CEffectGUI_IPLUG());
}

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG()
{
  DetachFromPlug();
}

AAX_Result AAX_CEffectGUI_IPLUG::Uninitialize()
{
  const AAX_Result result = AAX_CEffectGUI::Uninitialize();
  DetachFromPlug();
  return result;
}

void AAX_CEffectGUI_IPLUG::DetachFromPlug()
{
  if (!mPlug) return;
  // mPlug is cleared before the calls, so a second DetachFromPlug, from the destructor after
  // Uninitialize, returns at once.
  igraphics::IGEditorDelegate* plug = mPlug;
  mPlug = nullptr;
  plug->RemoveObserver(this);
  plug->CloseWindow();
}

void AAX_CEffectGUI_IPLUG::CreateViewContents()
{
  // A repeated CreateViewContents first lets go of the previous plug-in, closing its editor and
  // removing this observer from it.
  DetachFromPlug();
  // The processing object is the plug-in, whose editor delegate is another of its bases.
  mPlug = dynamic_cast<igraphics::IGEditorDelegate*>(GetEffectParameters());
  if (mPlug) mPlug->AddObserver(this);
}

void AAX_CEffectGUI_IPLUG::CreateViewContainer()
{
  if (mPlug) mPlug->OpenWindow(GetViewContainerPtr());
}

void AAX_CEffectGUI_IPLUG::DeleteViewContainer()
{
  if (mPlug) mPlug->CloseWindow();
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(std::int32_t* width, std::int32_t* height) const
{
  if (!width || !height) return AAX_ERROR_NULL_OBJECT;
  *width = 0;
  *height = 0;
  if (!mPlug) return AAX_SUCCESS;
  // The open window's size wins; without a window, the plug-in's configured editor size is used.
  if (const igraphics::IGraphics* ui = mPlug->GetUI())
  {
    *width = ui->WindowWidth();
    *height = ui->WindowHeight();
  }
  else if (const auto* plug = dynamic_cast<const IPluginBase*>(mPlug))
  {
    *width = plug->GetEditorWidth();
    *height = plug->GetEditorHeight();
  }
  return AAX_SUCCESS;
}
} // namespace iplug
