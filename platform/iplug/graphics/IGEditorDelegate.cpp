#include "IGEditorDelegate.h"

#include "IGraphics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace iplug::igraphics
{
IGEditorDelegate::~IGEditorDelegate()
{
  // The host may release the plug-in before its editor object: the window closes here, and
  // whoever still points at this delegate forgets it.
  CloseWindow();
  const std::vector<IEditorDelegateObserver*> observers = std::move(mObservers);
  mObservers.clear();
  for (IEditorDelegateObserver* observer : observers)
    observer->OnEditorDelegateDestroyed();
}

void IGEditorDelegate::AddObserver(IEditorDelegateObserver* observer)
{
  if (observer && std::find(mObservers.begin(), mObservers.end(), observer) == mObservers.end())
    mObservers.push_back(observer);
}

void IGEditorDelegate::RemoveObserver(IEditorDelegateObserver* observer)
{
  mObservers.erase(std::remove(mObservers.begin(), mObservers.end(), observer), mObservers.end());
}

void* IGEditorDelegate::OpenWindow(void* parent)
{
  if (!mGraphics)
  {
    if (!mMakeGraphicsFunc) return nullptr;
    mGraphics = mMakeGraphicsFunc();
    if (mEditorWidth != 0 && mEditorHeight != 0 && mEditorScale != 0.f)
      mGraphics->Resize(mEditorWidth, mEditorHeight, mEditorScale);
  }
  return mGraphics->OpenWindow(parent);
}

void IGEditorDelegate::CloseWindow()
{
  if (!mGraphics) return;
  mEditorWidth = mGraphics->Width();
  mEditorHeight = mGraphics->Height();
  mEditorScale = mGraphics->GetDrawScale();
  IGraphics* graphics = mGraphics;
  mGraphics = nullptr;
  graphics->CloseWindow();
  delete graphics;
}

void IGEditorDelegate::LayoutUI(IGraphics* graphics)
{
  if (mLayoutFunc) mLayoutFunc(graphics);
}

void IGEditorDelegate::OnUIOpen()
{
  // Whatever was queued before is older than the values sent now.
  ParamChange stale;
  while (mParamChangesForEditor.Pop(stale))
  {
  }
  for (int i = 0; i < NParams(); ++i)
    SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (!mGraphics || paramIdx < 0 || paramIdx >= NParams()) return;
  const double normalizedValue = normalized ? value : GetParam(paramIdx)->ToNormalized(value);
  mGraphics->ForControlWithParam(paramIdx, [normalizedValue](IControl* control)
                                 { control->SetValueFromDelegate(normalizedValue); });
}

void IGEditorDelegate::QueueParamValueForEditor(int paramIdx, double normalizedValue)
{
  mParamChangesForEditor.Push(ParamChange{paramIdx, normalizedValue});
}

void IGEditorDelegate::SendQueuedParamValuesToEditor()
{
  ParamChange change;
  while (mParamChangesForEditor.Pop(change))
    SendParameterValueFromDelegate(change.paramIdx, change.normalizedValue, true);
}

bool IGEditorDelegate::SerializeEditorState(IByteChunk& chunk) const
{
  int width = mEditorWidth, height = mEditorHeight;
  float scale = mEditorScale;
  if (mGraphics)
  {
    width = mGraphics->Width();
    height = mGraphics->Height();
    scale = mGraphics->GetDrawScale();
  }
  chunk.Put(&width);
  chunk.Put(&height);
  chunk.Put(&scale);
  return true;
}

int IGEditorDelegate::UnserializeEditorState(const IByteChunk& chunk, int startPos)
{
  int width = 0, height = 0;
  float scale = 0.f;
  int pos = chunk.Get(&width, startPos);
  pos = chunk.Get(&height, pos);
  pos = chunk.Get(&scale, pos);
  // A field whose bytes are missing reads as 0 (the Get calls leave it untouched).
  // A scale that is not a finite number (all 0xFF bytes are a NaN) counts as 0 as well: a NaN
  // passes every clamp and would give the window a NaN draw scale, so it is neither applied
  // nor remembered for the next opening.
  if (!std::isfinite(scale)) scale = 0.f;
  if (mGraphics)
  {
    if (width != 0 && height != 0 && scale != 0.f) mGraphics->Resize(width, height, scale);
  }
  else
  {
    mEditorWidth = width;
    mEditorHeight = height;
    mEditorScale = scale;
  }
  return pos;
}
} // namespace iplug::igraphics
