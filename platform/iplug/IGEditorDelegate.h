#pragma once

#include "IByteChunk.h"
#include "IEditorDelegate.h"

#include <functional>

namespace iplug
{
namespace igraphics
{
class IGraphics;

// The editor delegate of a bitmap editor: it asks the plug-in's graphics factory for a new
// context whenever the editor opens, runs the layout on it and keeps the editor's size state.
class IGEditorDelegate : public IEditorDelegate
{
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics*)>;

  explicit IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

  // Editor-state writer: width (int32), height (int32), scale (float32) of the open editor, or
  // the remembered values while it is closed. Host's calling thread.
  bool SerializeEditorState(IByteChunk& chunk) const;

  // Editor-state reader: returns the position after the three fields, or -1 when the chunk
  // ended early (missing fields read as 0). Host's calling thread.
  int UnserializeEditorState(const IByteChunk& chunk, int startPos);

  int GetRememberedEditorWidth() const { return mEditorWidth; }
  int GetRememberedEditorHeight() const { return mEditorHeight; }
  float GetRememberedEditorScale() const { return mEditorScale; }

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;

protected:
  // The open editor's graphics context, or nullptr while the editor is closed. The graphics
  // layer sets it when the editor opens.
  IGraphics* mGraphics = nullptr;

private:
  // Remembered at the last closing of the editor, or restored while it was closed.
  int mEditorWidth = 0;
  int mEditorHeight = 0;
  float mEditorScale = 0.f;
};
} // namespace igraphics
} // namespace iplug
