#pragma once

#include "IByteChunk.h"
#include "IEditorDelegate.h"
#include "IPlugQueue.h"

#include <functional>
#include <vector>

namespace iplug
{
namespace igraphics
{
class IGraphics;

// Something outside the plug-in that keeps a pointer to its editor delegate, such as the host's
// editor object, whose lifetime the host decides. Told once when the delegate is destroyed, so
// that it lets go of the pointer instead of calling a destroyed plug-in later.
class IEditorDelegateObserver
{
public:
  virtual void OnEditorDelegateDestroyed() = 0;

protected:
  ~IEditorDelegateObserver() = default;
};

// The editor delegate of a bitmap editor: it asks the plug-in's graphics factory for a new
// context whenever the editor opens, runs the layout on it, pushes parameter values to its
// controls and keeps the editor's size state while the editor is closed.
class IGEditorDelegate : public IEditorDelegate
{
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics*)>;

  explicit IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}
  ~IGEditorDelegate() override;

  // Host's user-interface thread. Opening makes a context through the factory when there is
  // none, applies the remembered size when width, height and scale are all non-zero, and opens
  // the window inside the parent; the window layer then runs LayoutUI and OnUIOpen. Returns the
  // editor's window.
  void* OpenWindow(void* parent);
  // Remembers the size and scale, closes the window and destroys the context.
  void CloseWindow();
  IGraphics* GetUI() const { return mGraphics; }

  // Called by the window layer once the new context's window is open: the layout, then every
  // parameter's value to its controls.
  void LayoutUI(IGraphics* graphics);
  void OnUIOpen();

  // Pushes a value to the controls bound to paramIdx (user-interface thread).
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;

  // Queues a value from the host's road for the editor; any thread. Dropped while the queue is
  // full: the editor shows every current value again when it opens.
  void QueueParamValueForEditor(int paramIdx, double normalizedValue);
  // The editor's 20 ms timer: hands the queued values to the controls (user-interface thread).
  void SendQueuedParamValuesToEditor();

  // Editor-state writer: width (int32), height (int32), scale (float32) of the open editor, or
  // the remembered values while it is closed. Host's calling thread.
  bool SerializeEditorState(IByteChunk& chunk) const;

  // Editor-state reader: returns the position after the three fields, or -1 when the chunk
  // ended early (missing fields read as 0). With the editor open, non-zero values resize it;
  // with it closed, they replace the remembered values. Host's calling thread.
  int UnserializeEditorState(const IByteChunk& chunk, int startPos);

  // The editor's size limits, when the delegate has any: a new graphics context keeps its size
  // inside them. The plug-in's bases answer with the configuration record's limits.
  virtual bool GetEditorSizeLimits(int& /*minW*/, int& /*maxW*/, int& /*minH*/, int& /*maxH*/) const
  {
    return false;
  }

  int GetRememberedEditorWidth() const { return mEditorWidth; }
  int GetRememberedEditorHeight() const { return mEditorHeight; }
  float GetRememberedEditorScale() const { return mEditorScale; }

  // Host's user-interface thread; while an observer is added, the plug-in is destroyed there
  // too.
  void AddObserver(IEditorDelegateObserver* observer);
  void RemoveObserver(IEditorDelegateObserver* observer);
  // How many observers the delegate would tell of its destruction.
  int NObservers() const { return static_cast<int>(mObservers.size()); }

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;

protected:
  // The open editor's graphics context (owned), or nullptr while the editor is closed.
  IGraphics* mGraphics = nullptr;

private:
  struct ParamChange
  {
    int paramIdx;
    double normalizedValue;
  };
  static constexpr size_t kParamQueueSize = 512;

  // Remembered at the last closing of the editor, or restored while it was closed.
  int mEditorWidth = 0;
  int mEditorHeight = 0;
  float mEditorScale = 0.f;
  IPlugQueue<ParamChange, kParamQueueSize> mParamChangesForEditor;
  std::vector<IEditorDelegateObserver*> mObservers;
};
} // namespace igraphics
} // namespace iplug
