/*
 * Checks reference counting of the parameters and GUI base classes through the interface pointer a
 * host holds. QueryInterface must answer and add references, and the last Release must delete
 * through the most-derived destructor exactly once. CACFUnknown's live-object count must follow
 * each object, and concurrent AddRef/Release pairs must not delete the object early.
 */
#include "AAX_CEffectGUI.h"
#include "AAX_CEffectParameters.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Counts destructions of the most-derived object.
struct Tally
{
  int destroyed = 0;
};

class ProbeParameters final : public AAX_CEffectParameters
{
public:
  explicit ProbeParameters(Tally& tally) : mTally(tally) {}
  // A count here proves that the deleting Release reached this most-derived destructor.
  ~ProbeParameters() override { ++mTally.destroyed; }

private:
  Tally& mTally;
};

class ProbeGUI final : public AAX_CEffectGUI
{
public:
  explicit ProbeGUI(Tally& tally) : mTally(tally) {}
  ~ProbeGUI() override { ++mTally.destroyed; }

private:
  Tally& mTally;
};

template <typename Probe, typename Interface> void ExpectCountedLifetime(AAX_CTypeID interfaceID)
{
  Tally tally;
  // Measured relative to the starting count, so objects alive from elsewhere don't affect the
  // check.
  const std::int32_t liveBefore = CACFUnknown::LiveObjectCount();
  auto* probe = new Probe(tally);
  // The host only ever holds the interface part, which does not start where CACFUnknown does.
  IACFUnknown* unknown = static_cast<Interface*>(probe);
  EXPECT_EQ(CACFUnknown::LiveObjectCount(), liveBefore + 1);

  void* queried = nullptr;
  ASSERT_EQ(unknown->QueryInterface(interfaceID, &queried), AAX_SUCCESS);
  EXPECT_EQ(queried, static_cast<Interface*>(probe));
  void* unknownPart = nullptr;
  ASSERT_EQ(unknown->QueryInterface(AAX_IID_Unknown, &unknownPart), AAX_SUCCESS);
  EXPECT_EQ(unknownPart, static_cast<Interface*>(probe));
  void* other = &tally;
  // An unknown id must be refused and must null the pointer, which starts non-null to show the
  // change.
  EXPECT_EQ(unknown->QueryInterface(AAX_FourCC("none"), &other), AAX_ERROR_UNIMPLEMENTED);
  EXPECT_EQ(other, nullptr);

  // Created with one reference, plus the two that QueryInterface gave.
  EXPECT_EQ(unknown->Release(), 2u);
  EXPECT_EQ(unknown->Release(), 1u);
  EXPECT_EQ(tally.destroyed, 0);
  // From one reference, AddRef gives 2 and the next Release gives 1 again.
  EXPECT_EQ(unknown->AddRef(), 2u);
  EXPECT_EQ(unknown->Release(), 1u);
  // The drop to zero is the one that deletes.
  EXPECT_EQ(unknown->Release(), 0u);
  EXPECT_EQ(tally.destroyed, 1);
  EXPECT_EQ(CACFUnknown::LiveObjectCount(), liveBefore);
}

TEST(ReferenceCounting, LastReleaseDeletesOnceThroughTheMostDerivedDestructor)
{
  {
    SCOPED_TRACE("processing object");
    ExpectCountedLifetime<ProbeParameters, AAX_IEffectParameters>(AAX_IID_EffectParameters);
  }
  {
    SCOPED_TRACE("editor object");
    ExpectCountedLifetime<ProbeGUI, AAX_IEffectGUI>(AAX_IID_EffectGUI);
  }
}

TEST(ReferenceCounting, ConcurrentReferencesDeleteExactlyOnce)
{
  Tally tally;
  AAX_IEffectParameters* object = new ProbeParameters(tally);
  std::vector<std::thread> threads;
  // Four threads each run 10000 AddRef/Release pairs. The creation reference is held until after
  // join, so the count stays at 1 or more throughout.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back(
        [object]
        {
          for (int i = 0; i < 10000; ++i)
          {
            object->AddRef();
            object->Release();
          }
        });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(tally.destroyed, 0);
  // The creation reference is the last one, and releasing it deletes.
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(tally.destroyed, 1);
}
} // namespace
