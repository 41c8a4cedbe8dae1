#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace iplug
{
namespace igraphics
{
// A decoded image: RGBA pixels, top row first, at the scale its artwork was made for.
struct ImageData
{
  int width = 0, height = 0;
  int scale = 1;
  std::string resourceName; // e.g. "BG@2x.png"
  std::vector<unsigned char> rgba;
};

// The framework's image store: the images decoded from the module's resources, one store for
// the whole process, so that every graphics context (every editor of every instance) shares
// what one of them decoded. Each context turns the shared pixels into textures of its own GL
// context, which never outlive it; the pixels stay while a context holds them, and the store
// only refers to them, so the last editor to close frees them. An entry is used only for the
// very bytes it was decoded from, so a context reading another module's resources of the same
// name never gets this one's pixels.
//
// The store has its own lock. A load holds it while it looks an image up and, when needed,
// decodes and enters it, so concurrent loads are serialised and each image is decoded once
// however many editors ask for it.
class ImageStore
{
public:
  using Decoder = std::function<std::shared_ptr<const ImageData>()>;

  static ImageStore& Get();

  // The image stored under key (an upper-case resource name) for these resource bytes, or else
  // the result of decode, run with the lock held and entered unless it is nullptr. Any thread.
  std::shared_ptr<const ImageData> FindOrDecode(const std::string& key, const unsigned char* data,
                                                int size, const Decoder& decode);

private:
  struct Entry
  {
    const unsigned char* data = nullptr;
    int size = 0;
    std::weak_ptr<const ImageData> image;
  };

  std::mutex mMutex;
  std::map<std::string, Entry> mEntries;
};
} // namespace igraphics
} // namespace iplug
