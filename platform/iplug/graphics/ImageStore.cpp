/*
 * Looks images up in the process-wide store and decodes them on a miss.
 */
#include "ImageStore.h"

namespace iplug::igraphics
{
ImageStore& ImageStore::Get()
{
  // A function-local static is constructed once, even when several threads call Get first.
  static ImageStore store;
  return store;
}

std::shared_ptr<const ImageData> ImageStore::FindOrDecode(const std::string& key,
                                                          const unsigned char* data, int size,
                                                          const Decoder& decode)
{
  const std::lock_guard<std::mutex> lock(mMutex);
  // A new key gets an empty entry, whose expired pointer sends the lookup on to decode.
  Entry& entry = mEntries[key];
  if (entry.data == data && entry.size == size)
    if (std::shared_ptr<const ImageData> image = entry.image.lock()) return image;
  std::shared_ptr<const ImageData> decoded = decode();
  // A failed decode leaves the entry as it was, so the next load tries again.
  if (decoded) entry = Entry{data, size, decoded};
  return decoded;
}
} // namespace iplug::igraphics
