// The process-wide image store behind the bitmap load, with graphics contexts that draw nothing
// and decode slowly, loading from several threads at once.
#include "IGEditorDelegate.h"
#include "IGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace iplug::igraphics;

namespace
{
// How often each resource was decoded, and the most decodes that ran at one time.
struct DecodeLog
{
  // Guards only the counts map; running and mostAtOnce are atomics that decoding threads update
  // without taking it.
  std::mutex mutex;
  std::map<std::string, int> counts;
  std::atomic<int> running{0};
  std::atomic<int> mostAtOnce{0};

  // Takes the lock because decoding threads write the map at the same time; operator[] inserts a
  // zero for a name never decoded, so an unseen name reads 0.
  int Count(const std::string& name)
  {
    const std::lock_guard<std::mutex> lock(mutex);
    return counts[name];
  }
};

// A context whose module holds artwork at scale 2 only (any name with "@2x"), as bytes that
// decode to a 4 x 2 image, except for names that begin with "Broken".
class SlowGraphics : public IGraphics
{
public:
  // The log is held by reference, so it must outlive the context; each test declares its log
  // before its Editors for that reason.
  SlowGraphics(IGEditorDelegate& dlg, DecodeLog& log) : IGraphics(dlg, 10, 10, 60, 1.f), mLog(log)
  {
  }
  void* OpenWindow(void*) override { return nullptr; }
  void CloseWindow() override {}
  void* GetWindow() const override { return nullptr; }
  void DrawBitmap(const IBitmap&, const IRECT&, int) override {}
  void FillRect(const IColor&, const IRECT&) override {}
  void FillTriangle(const IColor&, float, float, float, float, float, float) override {}
  void FillRoundRect(const IColor&, const IRECT&, float) override {}
  void DrawRoundRect(const IColor&, const IRECT&, float, float) override {}
  void DrawText(const IText&, const char*, const IRECT&) override {}
  float MeasureText(const IText&, const char*, IRECT&) const override { return 0.f; }

protected:
  void BeginFrame() override {}
  void EndFrame() override {}
  bool GetResourceBytes(const char* name, const char*, const unsigned char*& data,
                        int& size) const override
  {
    static const unsigned char kBytes[] = {1, 2, 3, 4};
    // Only a name containing "@2x" gets bytes, so a load can succeed only through its scale-2
    // name. Every such name gets the same four bytes, and DecodeImage ignores them.
    if (std::string(name).find("@2x") == std::string::npos) return false;
    data = kBytes;
    size = sizeof kBytes;
    return true;
  }
  std::shared_ptr<const ImageData> DecodeImage(const unsigned char*, int,
                                               const std::string& resourceName, int scale) override
  {
    // Raises mostAtOnce to the number of decodes now running. A failed compare_exchange reloads
    // most, and the loop ends once most is at least running. Example: a second decode overlapping
    // the first sees running 2 and most 1, so it stores 2.
    const int running = ++mLog.running;
    int most = mLog.mostAtOnce.load();
    while (running > most && !mLog.mostAtOnce.compare_exchange_weak(most, running))
    {
    }
    {
      const std::lock_guard<std::mutex> lock(mLog.mutex);
      ++mLog.counts[resourceName];
    }
    // The 5 ms sleep keeps a decode running long enough for an overlapping one to raise
    // mostAtOnce; running drops before the result is chosen.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    --mLog.running;
    // A "Broken" name is counted before it fails, so failed decodes still show in the log.
    if (resourceName.rfind("Broken", 0) == 0) return nullptr;
    auto image = std::make_shared<ImageData>();
    image->width = 4;
    image->height = 2;
    image->scale = scale;
    image->resourceName = resourceName;
    // 4 x 2 pixels times 4 channels gives 32 bytes.
    image->rgba.assign(4 * 2 * 4, 0x7F);
    return image;
  }
  std::unique_ptr<APIBitmap> CreateAPIBitmap(std::shared_ptr<const ImageData> data) override
  {
    // Ids count up from 1 in each context, so the APIBitmaps of two contexts are distinct objects
    // even when they wrap the same ImageData.
    return std::make_unique<APIBitmap>(++mNextImage, std::move(data));
  }
  bool LoadAPIFont(const char*, const unsigned char*, int) override { return false; }

private:
  DecodeLog& mLog;
  int mNextImage = 0;
};

constexpr int kThreads = 8;

// Each thread makes its own context and loads its name at the same moment as the others.
struct Editors
{
  explicit Editors(DecodeLog& log)
  {
    for (int i = 0; i < kThreads; ++i)
    {
      delegates.push_back(std::make_unique<IGEditorDelegate>(0));
      graphics.push_back(std::make_unique<SlowGraphics>(*delegates.back(), log));
    }
  }
  // names needs at least kThreads entries. The latch releases all threads into LoadBitmap
  // together, and each thread writes only its own slot, so bitmaps needs no lock.
  std::vector<IBitmap> LoadAtOnce(const std::vector<std::string>& names)
  {
    std::vector<IBitmap> bitmaps(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back(
          [&, i]
          {
            start.arrive_and_wait();
            bitmaps[static_cast<size_t>(i)] = graphics[static_cast<size_t>(i)]->LoadBitmap(
                names[static_cast<size_t>(i)].c_str(), 1, false, 2);
          });
    for (std::thread& t : threads)
      t.join();
    return bitmaps;
  }

  // delegates is declared before graphics, so the graphics are destroyed first, while the
  // delegates they reference still exist.
  std::vector<std::unique_ptr<IGEditorDelegate>> delegates;
  std::vector<std::unique_ptr<SlowGraphics>> graphics;
};
} // namespace

TEST(ImageStore, ConcurrentLoadsOfOneNameDecodeItOnceAndShareThePixels)
{
  DecodeLog log;
  Editors editors(log);
  const std::vector<IBitmap> bitmaps =
      editors.LoadAtOnce(std::vector<std::string>(kThreads, "Shared.png"));
  // Eight loads of "Shared.png" must lead to exactly one decode, under the scale-2 name.
  EXPECT_EQ(log.Count("Shared@2x.png"), 1);
  for (const IBitmap& bitmap : bitmaps)
  {
    ASSERT_TRUE(bitmap.IsValid());
    // The 4 x 2 decoded image at scale 2 gives a bitmap 2 wide and 1 high.
    EXPECT_EQ(bitmap.W(), 2);
    EXPECT_EQ(bitmap.H(), 1);
    EXPECT_EQ(bitmap.GetAPIBitmap()->GetImageData(), bitmaps[0].GetAPIBitmap()->GetImageData());
  }
  // Each context has an image of its own, made from the shared pixels.
  for (int i = 1; i < kThreads; ++i)
    EXPECT_NE(bitmaps[static_cast<size_t>(i)].GetAPIBitmap(), bitmaps[0].GetAPIBitmap());
}

TEST(ImageStore, ConcurrentLoadsOfDifferentNamesAreSerialised)
{
  DecodeLog log;
  Editors editors(log);
  std::vector<std::string> names;
  for (int i = 0; i < kThreads; ++i)
    names.push_back("Own" + std::to_string(i) + ".png");
  const std::vector<IBitmap> bitmaps = editors.LoadAtOnce(names);
  // The names differ, yet the decodes never overlap, despite each one sleeping for 5 ms.
  EXPECT_EQ(log.mostAtOnce.load(), 1) << "two decodes ran at the same time";
  for (int i = 0; i < kThreads; ++i)
  {
    EXPECT_TRUE(bitmaps[static_cast<size_t>(i)].IsValid());
    EXPECT_EQ(log.Count("Own" + std::to_string(i) + "@2x.png"), 1);
  }
}

TEST(ImageStore, PixelsLastWhileAContextHoldsThem)
{
  DecodeLog log;
  std::weak_ptr<const ImageData> pixels;
  {
    Editors editors(log);
    const std::vector<IBitmap> bitmaps =
        editors.LoadAtOnce(std::vector<std::string>(kThreads, "Kept.png"));
    pixels = bitmaps[0].GetAPIBitmap()->GetImageData();
    // Destroys contexts 1 to 7 but keeps all eight delegates. The bitmaps vector still holds its
    // copies.
    editors.graphics.resize(1); // seven editors close
    EXPECT_FALSE(pixels.expired());
    // Reloading in the remaining context returns its existing APIBitmap and does not decode again.
    EXPECT_EQ(editors.graphics[0]->LoadBitmap("Kept.png", 1, false, 2).GetAPIBitmap(),
              bitmaps[0].GetAPIBitmap());
    EXPECT_EQ(log.Count("Kept@2x.png"), 1);
  }
  // Leaving the scope destroys the bitmaps and the last context, and with them the last owner of
  // the pixels.
  EXPECT_TRUE(pixels.expired()) << "the last editor to close frees the pixels";

  Editors again(log);
  EXPECT_TRUE(again.LoadAtOnce(std::vector<std::string>(kThreads, "Kept.png"))[0].IsValid());
  // The count goes from 1 to 2 because the store no longer had the pixels.
  EXPECT_EQ(log.Count("Kept@2x.png"), 2) << "decoded anew once nobody held it";
}

TEST(ImageStore, BytesThatDoNotDecodeAreTriedOncePerContext)
{
  DecodeLog log;
  Editors editors(log);
  for (int round = 0; round < 2; ++round)
    for (const IBitmap& bitmap :
         editors.LoadAtOnce(std::vector<std::string>(kThreads, "Broken.png")))
      EXPECT_FALSE(bitmap.IsValid());
  // Two rounds of eight loads give kThreads decodes: each context tries once, and its second-round
  // load does not decode again.
  EXPECT_EQ(log.Count("Broken@2x.png"), kThreads);
  EXPECT_EQ(log.mostAtOnce.load(), 1);
}
