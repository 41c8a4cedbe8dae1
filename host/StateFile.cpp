/*
 * Reads and writes state files as four identifier bytes followed by the chunk's bytes.
 */
#include "host/StateFile.h"

#include "host/HostError.h"
#include "host/ModuleDescription.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace velmo::host
{
namespace
{
std::array<std::uint8_t, 4> IdentifierBytes(AAX_CTypeID chunkID)
{
  // Highest byte first: an identifier 0x41424344 gives the bytes 41 42 43 44.
  return {static_cast<std::uint8_t>(chunkID >> 24), static_cast<std::uint8_t>(chunkID >> 16),
          static_cast<std::uint8_t>(chunkID >> 8), static_cast<std::uint8_t>(chunkID)};
}
} // namespace

std::vector<std::uint8_t> ReadStateFile(const std::string& path, AAX_CTypeID chunkID)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) ThrowBadInput("cannot read state file " + path + ": " + std::strerror(errno));
  // The whole file is read, in binary mode, before the identifier is checked.
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  if (in.bad()) ThrowBadInput("cannot read state file " + path);

  const auto identifier = IdentifierBytes(chunkID);
  // A file shorter than four bytes or with another prefix is refused; a file of exactly four
  // matching bytes gives an empty chunk.
  if (bytes.size() < identifier.size() ||
      !std::equal(identifier.begin(), identifier.end(), bytes.begin()))
    ThrowBadInput("state file " + path + " does not begin with " + FourCCText(chunkID));
  bytes.erase(bytes.begin(), bytes.begin() + identifier.size());
  return bytes;
}

void WriteStateFile(AtomicFile& file, AAX_CTypeID chunkID, const std::vector<std::uint8_t>& chunk)
{
  const auto identifier = IdentifierBytes(chunkID);
  // Only writes; the caller commits the file.
  file.Write(identifier.data(), identifier.size());
  file.Write(chunk.data(), chunk.size());
}
} // namespace velmo::host
