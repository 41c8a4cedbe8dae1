#pragma once

#include "AAX_IEffectGUI.h"
#include "CACFUnknown.h"

// Base of an editor object: reference counting, the processing object it belongs to and the
// parent window, with hooks a derived editor fills in. All on the host's user-interface thread.
class AAX_CEffectGUI : public AAX_IEffectGUI, public CACFUnknown
{
public:
  AAX_CEffectGUI() = default;
  ~AAX_CEffectGUI() override = default;

  // Answers AAX_IID_Unknown and AAX_IID_EffectGUI with this object's AAX_IEffectGUI part.
  AAX_Result QueryInterface(AAX_CTypeID interfaceID, void** object) override;
  std::uint32_t AddRef() final { return InternalAddRef(); }
  std::uint32_t Release() final { return InternalRelease(); }

  // Keeps the processing object, then runs CreateViewContents.
  AAX_Result Initialize(AAX_IEffectParameters* effectParameters) override;
  AAX_Result Uninitialize() override;
  // Closes an open view (DeleteViewContainer), then opens one in a non-null parent
  // (CreateViewContainer).
  AAX_Result SetViewContainer(void* parentWindow) override;
  // 0 x 0 until a derived editor knows better.
  AAX_Result GetViewSize(std::int32_t* width, std::int32_t* height) const override;

protected:
  virtual void CreateViewContents() {}
  // The parent window is GetViewContainerPtr().
  virtual void CreateViewContainer() {}
  virtual void DeleteViewContainer() {}

  AAX_IEffectParameters* GetEffectParameters() const { return mEffectParameters; }
  void* GetViewContainerPtr() const { return mParentWindow; }

private:
  AAX_IEffectParameters* mEffectParameters = nullptr;
  void* mParentWindow = nullptr;
};
