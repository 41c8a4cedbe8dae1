/*
 * Writes a file under a temporary name and then moves it into place. The constructor creates the
 * temporary beside the destination, Write loops until every byte is out, and Commit closes and
 * renames it. The destructor closes a descriptor that is still open and deletes the temporary
 * unless Commit finished.
 */
#include "host/AtomicFile.h"

#include "host/HostError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmo::host
{
namespace
{
std::string SystemReason()
{
  return std::strerror(errno);
}
} // namespace

AtomicFile::AtomicFile(std::string destination) : mDestination(std::move(destination))
{
  // Same folder as the destination, so that the rename stays on one file system.
  std::vector<char> name(mDestination.begin(), mDestination.end());
  const char suffix[] = ".partial-XXXXXX";
  // sizeof counts the terminating zero, so the name ends as a C string whose six X's mkstemp
  // replaces in place.
  name.insert(name.end(), suffix, suffix + sizeof suffix);
  mDescriptor = mkstemp(name.data());
  if (mDescriptor < 0) ThrowBadInput("cannot write " + mDestination + ": " + SystemReason());
  mTemporary = name.data();
  // mkstemp makes the file private; the finished file gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(mDescriptor, 0666 & ~mask);
}

AtomicFile::~AtomicFile()
{
  if (mDescriptor >= 0) close(mDescriptor);
  if (!mCommitted) std::remove(mTemporary.c_str());
}

void AtomicFile::Write(const void* data, std::size_t size)
{
  const char* bytes = static_cast<const char*>(data);
  while (size > 0)
  {
    const ssize_t written = write(mDescriptor, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) ThrowBadInput("cannot write " + mDestination + ": " + SystemReason());
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

void AtomicFile::Commit()
{
  const int descriptor = mDescriptor;
  // The descriptor is cleared before close, so the destructor never closes it again, even when
  // close fails.
  mDescriptor = -1;
  if (close(descriptor) != 0) ThrowBadInput("cannot write " + mDestination + ": " + SystemReason());
  if (std::rename(mTemporary.c_str(), mDestination.c_str()) != 0)
    ThrowBadInput("cannot write " + mDestination + ": " + SystemReason());
  mCommitted = true;
}
} // namespace velmo::host
