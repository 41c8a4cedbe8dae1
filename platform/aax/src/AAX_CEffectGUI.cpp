/*
 * Default editor object: it hands out its own interface with a new reference, keeps the effect
 * parameters and a parent window, and rebuilds the view container whenever the window changes.
 */
#include "AAX_CEffectGUI.h"

AAX_Result AAX_CEffectGUI::QueryInterface(AAX_CTypeID interfaceID, void** object)
{
  if (!object) return AAX_ERROR_NULL_OBJECT;
  *object = nullptr;
  // *object is already nullptr, so any refused interface leaves the caller with nullptr.
  if (interfaceID != AAX_IID_Unknown && interfaceID != AAX_IID_EffectGUI)
    return AAX_ERROR_UNIMPLEMENTED;
  *object = static_cast<AAX_IEffectGUI*>(this);
  AddRef();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Initialize(AAX_IEffectParameters* effectParameters)
{
  if (!effectParameters) return AAX_ERROR_NULL_OBJECT;
  mEffectParameters = effectParameters;
  CreateViewContents();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
  SetViewContainer(nullptr);
  mEffectParameters = nullptr;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(void* parentWindow)
{
  // The old container is torn down before a new one is made, so the same window twice rebuilds it
  // and nullptr only detaches.
  if (mParentWindow)
  {
    DeleteViewContainer();
    mParentWindow = nullptr;
  }
  if (parentWindow)
  {
    mParentWindow = parentWindow;
    CreateViewContainer();
  }
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetViewSize(std::int32_t* width, std::int32_t* height) const
{
  if (!width || !height) return AAX_ERROR_NULL_OBJECT;
  *width = 0;
  *height = 0;
  return AAX_SUCCESS;
}
