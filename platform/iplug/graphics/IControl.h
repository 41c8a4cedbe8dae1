#pragma once

#include "IGraphicsConstants.h"
#include "IMouseMod.h"
#include "IRECT.h"

#include <functional>
#include <string>

namespace iplug
{
class IParam;

namespace igraphics
{
class IControl;
class IGraphics;
class IGEditorDelegate;

// Run after every change a user makes with a control, once the new value has reached the
// plug-in and the host.
using IActionFunction = std::function<void(IControl*)>;

// An element of the editor: bounds in logical pixels, an optional parameter and a normalised
// value. Everything here runs on the user-interface thread.
class IControl
{
public:
  IControl(const IRECT& bounds, int paramIdx = kNoParameterIdx,
           IActionFunction actionFunc = nullptr);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  static constexpr int kNoParameterIdx = -1;

  virtual void Draw(IGraphics& g) = 0;
  // After the control has its delegate and graphics context, before it joins the list.
  virtual void OnInit() {}

  virtual void OnMouseDown(float /*x*/, float /*y*/, const IMouseMod& /*mod*/) {}
  virtual void OnMouseUp(float /*x*/, float /*y*/, const IMouseMod& /*mod*/) {}
  virtual void OnMouseDrag(float /*x*/, float /*y*/, float /*dX*/, float /*dY*/,
                           const IMouseMod& /*mod*/)
  {
  }
  virtual void OnMouseWheel(float /*x*/, float /*y*/, const IMouseMod& /*mod*/, float /*d*/) {}
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  // The graphics context's logical size changed.
  virtual void OnResize() {}

  // A value pushed from the plug-in (host change, restore, editor opening): no action runs.
  virtual void SetValueFromDelegate(double value);

  // Marks the control for redrawing; with triggerAction, also hands the value to the plug-in
  // and the host, then runs the action function.
  void SetDirty(bool triggerAction = true);
  bool IsDirty() const { return mDirty; }
  void ClearDirty() { mDirty = false; }

  double GetValue() const { return mValue; }
  void SetValue(double value);
  int GetParamIdx() const { return mParamIdx; }
  // The bound parameter, or nullptr when the index names none of the plug-in's.
  const IParam* GetParam() const;

  IControl* SetActionFunction(IActionFunction actionFunc);
  const IActionFunction& GetActionFunction() const { return mActionFunc; }

  const IRECT& GetRECT() const { return mRECT; }
  void SetRECT(const IRECT& bounds) { mRECT = bounds; }

  void Hide(bool hide);
  bool IsHidden() const { return mHidden; }
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  bool GetMouseIsOver() const { return mMouseIsOver; }

  int GetTag() const { return mTag; }
  const std::string& GetGroup() const { return mGroup; }

  IGraphics* GetUI() const { return mGraphics; }
  IGEditorDelegate* GetDelegate() const { return mDelegate; }
  // Set by the graphics context when the control is attached.
  void SetAttachment(IGEditorDelegate* delegate, IGraphics* graphics, int tag, const char* group);

protected:
  IRECT mRECT;
  bool mMouseIsOver = false;

private:
  int mParamIdx;
  double mValue = 0.0;
  IActionFunction mActionFunc;
  bool mDirty = true;
  bool mHidden = false;
  bool mIgnoreMouse = false;
  int mTag = kNoTag;
  std::string mGroup;
  IGEditorDelegate* mDelegate = nullptr;
  IGraphics* mGraphics = nullptr;
};
} // namespace igraphics
} // namespace iplug
