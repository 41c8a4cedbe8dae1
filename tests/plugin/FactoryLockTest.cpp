// The factory's lock and its ways out: one construction at a time in the whole process, and a
// failed allocation or construction that leaves the lock free and hands the host nothing.
//
// The test program replaces the global allocation functions. A thread that runs a creation under
// a plan can be held, or made to fail, at the allocation of the Velmo object itself (step 0) or
// at the n-th allocation that its construction makes (step n). The stand-in critical section
// counts the enters that had to wait for another thread, so a test knows for certain that a
// second creation stands at the lock, with no sleep and no timing.
#include "plugin/CreatePluginInstance.h"
#include "config/ParamIndex.h"
#include "plugin/Velmo.h"

#include "IPlugAAX_Describe.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

extern const Win32ResourceTable gWin32ModuleResources;
const Win32ResourceTable gWin32ModuleResources{nullptr, 0};

namespace
{
// What the allocation functions do for the thread that carries a plan.
struct Plan
{
  int holdAt = -1; // step at which the thread stops until Release
  int failAt = -1; // step at which the allocation throws
  bool failWithConstructionError = false;

  // Filled in as the creation runs.
  std::atomic<bool> objectAllocated{false};
  std::atomic<void*> object{nullptr};
  std::atomic<bool> objectFreed{false};

  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool released = false;

  void WaitUntilHeld()
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return held; });
  }
  void Release()
  {
    {
      std::lock_guard<std::mutex> lock(mutex);
      released = true;
    }
    changed.notify_all();
  }
};

// An exception of the constructor's own (an allocation failure deep inside it), told apart from
// the allocator's failure of the object itself.
struct ConstructionFailed : std::bad_alloc
{
};

thread_local Plan* tPlan = nullptr;
thread_local int tStep = -1; // -1 until the object is allocated, then the allocations since

void OnAllocation(std::size_t size, void* p)
{
  Plan* plan = tPlan;
  if (!plan) return;
  if (tStep < 0)
  {
    if (size != sizeof(Velmo)) return;
    tStep = 0;
    plan->objectAllocated = true;
  }
  else
  {
    ++tStep;
  }
  if (tStep == 0) plan->object = p;
  if (tStep == plan->failAt)
  {
    std::free(p);
    if (plan->failWithConstructionError) throw ConstructionFailed();
    throw std::bad_alloc();
  }
  if (tStep == plan->holdAt)
  {
    std::unique_lock<std::mutex> lock(plan->mutex);
    plan->held = true;
    plan->changed.notify_all();
    plan->changed.wait(lock, [plan] { return plan->released; });
  }
}

void* Allocate(std::size_t size)
{
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  OnAllocation(size, p);
  return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align)
{
  const std::size_t a = static_cast<std::size_t>(align);
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (!p) throw std::bad_alloc();
  OnAllocation(size, p);
  return p;
}

void Free(void* p)
{
  if (Plan* plan = tPlan; plan && p && p == plan->object.load()) plan->objectFreed = true;
  std::free(p);
}

// Runs one creation on this thread under the plan; the plan ends with it.
template <class F> auto UnderPlan(Plan& plan, F&& create)
{
  struct End
  {
    ~End()
    {
      tPlan = nullptr;
      tStep = -1;
    }
  } end;
  tPlan = &plan;
  tStep = -1;
  return create();
}
} // namespace

void* operator new(std::size_t size)
{
  return Allocate(size);
}
void* operator new[](std::size_t size)
{
  return Allocate(size);
}
void operator delete(void* p) noexcept
{
  Free(p);
}
void operator delete[](void* p) noexcept
{
  Free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
  Free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
  Free(p);
}
// The Velmo object is over-aligned (its queues are), so it comes through these.
void* operator new(std::size_t size, std::align_val_t a)
{
  return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a)
{
  return AllocateAligned(size, a);
}
void operator delete(void* p, std::align_val_t) noexcept
{
  Free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
  Free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
  Free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
  Free(p);
}

namespace
{
constexpr IACFUnknown* (*kCreationProcedure)() =
    &iplug::CreateEffectParameters<&CreatePluginInstance>;

Velmo* CreateNothing(const iplug::CreationArgs&)
{
  return nullptr;
}

Velmo* Create()
{
  return CreatePluginInstance(iplug::CreationArgs{});
}

// Waits until cond holds; a generous bound turns a hang of a broken system into a failure.
template <class C> bool Eventually(C&& cond)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!cond())
  {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// A creation on another thread that must not wait for anything.
bool CreatesOnAnotherThread()
{
  Velmo* created = nullptr;
  std::thread([&created] { created = Create(); }).join();
  const bool whole = created && created->NParams() == 8;
  delete created;
  return whole;
}

Velmo* FromHostObject(IACFUnknown* object)
{
  return dynamic_cast<Velmo*>(static_cast<AAX_IEffectParameters*>(object));
}
} // namespace

// A second creation that arrives while the first is inside its allocation or its construction
// waits at the lock and starts its own allocation only after the first has come out.
TEST(CreatePluginInstance, ASecondCreationWaitsWhileTheFirstIsInside)
{
  const struct
  {
    const char* where;
    int holdAt;
  } cases[] = {{"allocating the object", 0}, {"constructing it", 1}, {"deep in construction", 40}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.where);
    Plan first;
    first.holdAt = c.holdAt;
    Velmo* firstCreated = nullptr;
    std::thread firstThread([&] { firstCreated = UnderPlan(first, Create); });
    first.WaitUntilHeld();
    EXPECT_EQ(win32::CriticalSectionsEntered(), 1) << "the first creation holds the lock";

    const long waitsBefore = win32::CriticalSectionWaits();
    Plan second;
    Velmo* secondCreated = nullptr;
    std::thread secondThread([&] { secondCreated = UnderPlan(second, Create); });
    const bool arrived = Eventually(
        [&]
        { return second.objectAllocated.load() || win32::CriticalSectionWaits() > waitsBefore; });
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(second.objectAllocated.load())
        << "the second construction began while the first was still inside";

    first.Release();
    firstThread.join();
    secondThread.join();
    ASSERT_NE(firstCreated, nullptr);
    ASSERT_NE(secondCreated, nullptr);
    EXPECT_TRUE(second.objectAllocated.load());
    EXPECT_EQ(firstCreated->GetParam(kBypass)->Value(), 1.0);
    EXPECT_EQ(secondCreated->GetParam(kBypass)->Value(), 1.0);
    delete firstCreated;
    delete secondCreated;
    EXPECT_EQ(win32::CriticalSectionsEntered(), 0);
  }
}

// A failed allocation of the object propagates as the allocator's own exception; a construction
// that fails releases the object's storage and propagates its exception. Either way the lock is
// left, and the creation procedure hands the host nothing (no exception crosses to the host).
TEST(CreatePluginInstance, AFailedCreationLeavesTheLockAndHandsTheHostNothing)
{
  const struct
  {
    const char* where;
    int failAt;
    bool constructionError;
  } cases[] = {{"allocation of the object", 0, false},
               {"first allocation of the construction", 1, true},
               {"a late allocation of the construction", 40, true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.where);
    {
      Plan plan;
      plan.failAt = c.failAt;
      plan.failWithConstructionError = c.constructionError;
      if (c.constructionError)
      {
        EXPECT_THROW(UnderPlan(plan, Create), ConstructionFailed);
      }
      else
      {
        EXPECT_THROW(UnderPlan(plan, Create), std::bad_alloc);
      }
      ASSERT_TRUE(plan.objectAllocated.load());
      if (c.failAt > 0)
      {
        EXPECT_TRUE(plan.objectFreed.load()) << "the object's storage leaks";
      }
      ASSERT_EQ(win32::CriticalSectionsEntered(), 0) << "the lock is still held";
      EXPECT_TRUE(CreatesOnAnotherThread());
    }
    {
      Plan plan;
      plan.failAt = c.failAt;
      plan.failWithConstructionError = c.constructionError;
      IACFUnknown* handed = reinterpret_cast<IACFUnknown*>(1);
      EXPECT_NO_THROW(handed = UnderPlan(plan, kCreationProcedure));
      EXPECT_EQ(handed, nullptr);
      if (c.failAt > 0)
      {
        EXPECT_TRUE(plan.objectFreed.load());
      }
      ASSERT_EQ(win32::CriticalSectionsEntered(), 0);
      EXPECT_TRUE(CreatesOnAnotherThread());
    }
  }
}

TEST(CreatePluginInstance, TheCreationProcedureHandsTheHostTheNewPlugIn)
{
  IACFUnknown* handed = kCreationProcedure();
  ASSERT_NE(handed, nullptr);
  Velmo* plug = FromHostObject(handed);
  ASSERT_NE(plug, nullptr);
  EXPECT_EQ(plug->NParams(), 8);
  EXPECT_EQ(win32::CriticalSectionsEntered(), 0);
  handed->Release();

  // A factory that gives nothing without an exception: the host gets nothing.
  EXPECT_EQ(iplug::CreateEffectParameters<&CreateNothing>(), nullptr);
}
