#include "IGEditorDelegate.h"

namespace iplug::igraphics
{
bool IGEditorDelegate::SerializeEditorState(IByteChunk& chunk) const
{
  // The open-editor path arrives with the graphics layer; until then the editor is closed.
  chunk.Put(&mEditorWidth);
  chunk.Put(&mEditorHeight);
  chunk.Put(&mEditorScale);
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
  mEditorWidth = width;
  mEditorHeight = height;
  mEditorScale = scale;
  return pos;
}
} // namespace iplug::igraphics
