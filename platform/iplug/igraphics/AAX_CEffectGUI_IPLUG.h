#pragma once

#include "AAX_CEffectGUI.h"

class IACFUnknown;

namespace iplug
{
namespace igraphics
{
class IGEditorDelegate;
}

// The AAX editor object: opens and closes the plug-in's editor inside the host's view. One per
// editor session of an insert; every call on the host's user-interface thread.
class AAX_CEffectGUI_IPLUG : public AAX_CEffectGUI
{
public:
  // The creation procedure of kind AAX_eProcPtrID_Create_EffectGUI: a new object with the
  // creator's reference.
  static IACFUnknown* Create();

  AAX_CEffectGUI_IPLUG() = default;
  ~AAX_CEffectGUI_IPLUG() override;

  // The editor's size on screen in logical pixels: the open editor's window, else the
  // plug-in's configured editor size.
  AAX_Result GetViewSize(std::int32_t* width, std::int32_t* height) const override;

protected:
  void CreateViewContents() override;
  void CreateViewContainer() override;
  void DeleteViewContainer() override;

private:
  igraphics::IGEditorDelegate* mPlug = nullptr;
};
} // namespace iplug
