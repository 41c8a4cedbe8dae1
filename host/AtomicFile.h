#pragma once

#include <cstddef>
#include <string>

namespace velmo::host
{
// A file written under a temporary name in the destination's folder and renamed onto the
// destination by Commit, so that a reader never sees a partial file. Without Commit the
// temporary file is removed.
class AtomicFile
{
public:
  // Creates the temporary file. Throws HostError (bad input) when it cannot.
  explicit AtomicFile(std::string destination);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Open for writing until Commit or destruction; the caller must not close it.
  int Descriptor() const { return mDescriptor; }
  const std::string& Destination() const { return mDestination; }
  const std::string& TemporaryPath() const { return mTemporary; }

  // Writes all of it. Throws HostError (bad input) on failure.
  void Write(const void* data, std::size_t size);
  // Closes and renames. Throws HostError (bad input) on failure; the temporary file is gone
  // then.
  void Commit();

private:
  std::string mDestination;
  std::string mTemporary;
  int mDescriptor = -1;
  bool mCommitted = false;
};
} // namespace velmo::host
