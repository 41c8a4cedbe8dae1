#pragma once

#include "AAX.h"

#include <cstdint>

// A saved state as it crosses the boundary. The host allocates fData.
// GetChunk: on entry fSize is the capacity of fData, at least what GetChunkSize reported; the
// plug-in writes its bytes, sets fSize to their count and fChunkID to the identifier.
// SetChunk and CompareActiveChunk: fData holds fSize bytes of a chunk saved earlier.
struct AAX_SPlugInChunk
{
  std::uint32_t fSize = 0;
  AAX_CTypeID fChunkID = 0;
  std::uint8_t* fData = nullptr;
};
