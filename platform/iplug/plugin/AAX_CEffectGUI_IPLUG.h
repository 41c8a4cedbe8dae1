#pragma once

#include "AAX_CEffectGUI.h"
#include "IGEditorDelegate.h"

class IACFUnknown;

namespace iplug
{
// The AAX editor object: opens and closes the plug-in's editor inside the host's view. One per
// editor session of an insert; every call on the host's user-interface thread.
//
// The host releases this object and the processing object in any order. It lets go of the
// plug-in, closing the editor, when it is uninitialised or destroyed, and it is told when the
// plug-in is destroyed first; after either it touches the plug-in no more.
class AAX_CEffectGUI_IPLUG : public AAX_CEffectGUI, private igraphics::IEditorDelegateObserver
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
  // Closes the view and lets go of the plug-in.
  AAX_Result Uninitialize() override;
  // The plug-in whose editor this object opens, or nullptr once it let go or the plug-in went.
  const igraphics::IGEditorDelegate* GetPlug() const { return mPlug; }

protected:
  void CreateViewContents() override;
  void CreateViewContainer() override;
  void DeleteViewContainer() override;

private:
  void OnEditorDelegateDestroyed() override { mPlug = nullptr; }
  // Closes the plug-in's editor and forgets the plug-in.
  void DetachFromPlug();

  igraphics::IGEditorDelegate* mPlug = nullptr;
};
} // namespace iplug
