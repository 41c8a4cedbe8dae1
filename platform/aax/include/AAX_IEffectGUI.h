#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

#include <cstdint>

class AAX_IEffectParameters;

constexpr AAX_CTypeID AAX_IID_EffectGUI = AAX_FourCC("AXEG");

// The editor object as the host sees it: one per open editor session of an insert, made by the
// procedure of kind AAX_eProcPtrID_Create_EffectGUI. Every call comes from the host's
// user-interface thread.
class AAX_IEffectGUI : public IACFUnknown
{
public:
  // Once, first: binds the editor to the insert's processing object.
  virtual AAX_Result Initialize(AAX_IEffectParameters* effectParameters) = 0;
  // Once, before the last Release; closes the view if it is open.
  virtual AAX_Result Uninitialize() = 0;
  // A window handle opens the view inside that parent window; nullptr closes it.
  virtual AAX_Result SetViewContainer(void* parentWindow) = 0;
  // The view's size in logical pixels.
  virtual AAX_Result GetViewSize(std::int32_t* width, std::int32_t* height) const = 0;

protected:
  ~AAX_IEffectGUI() = default;
};
