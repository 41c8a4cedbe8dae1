#pragma once

#include "AAX.h"
#include "host/AtomicFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmo::host
{
// A saved state as the host stores it: the chunk identifier's four characters (first character
// first, "VLM1"), then the chunk's bytes as the get request returned them.

// The chunk's bytes. Throws HostError (bad input) for a missing or unreadable file or one that
// does not begin with the identifier.
std::vector<std::uint8_t> ReadStateFile(const std::string& path, AAX_CTypeID chunkID);

void WriteStateFile(AtomicFile& file, AAX_CTypeID chunkID, const std::vector<std::uint8_t>& chunk);
} // namespace velmo::host
