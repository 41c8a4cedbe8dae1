#include "plugin/Velmo.h"

namespace
{
// Width and height (int32) and scale (float32) come before the parameter values.
constexpr int kEditorStateSize = 12;
} // namespace

bool Velmo::WriteStateChunk(iplug::IByteChunk& chunk) const
{
  SerializeEditorState(chunk);
  SerializeParams(chunk);
  return true;
}

int Velmo::ReadStateChunk(const iplug::IByteChunk& chunk, int startPos)
{
  const int pos = UnserializeEditorState(chunk, startPos);
  // Runs the change for every parameter, also when nothing could be read.
  return UnserializeParams(chunk, pos);
}

bool Velmo::CompareStateChunk(const uint8_t* data, int size, int startPos)
{
  // Only the values count; a resized editor leaves the settings equal.
  return startPos >= 0 &&
         iplug::IPlugAAX::CompareStateChunk(data, size, startPos + kEditorStateSize);
}
