#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One run of the host's chunk requests on a new instance with arbitrary bytes: compare, set,
// then save, compare and set again what was saved; in a build with the editor, the same bytes
// once more into an instance whose editor is open, whose window must stay sane. Aborts with a
// message when the instance breaks a rule of the chunk handling; returns 0 otherwise.
int RunChunkRequests(const std::uint8_t* data, std::size_t size);

// Inputs worth replaying on every build: empty, too short in each field, exact, too long, and
// values that are out of range, between steps or not numbers.
std::vector<std::vector<std::uint8_t>> ChunkSeedInputs();
