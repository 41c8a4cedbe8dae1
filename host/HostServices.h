#pragma once

#include "AAX_IACFHostServices.h"
#include "IACFUnknown.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace velmo::host
{
// The host object given to ACFStartup: it answers QueryInterface(AAX_IID_HostServices) and
// collects the module's assertion reports and traces. Reports may come from any thread.
// It lives as long as the loaded module; its reference count is not what keeps it.
class HostServices final : public IACFUnknown, public AAX_IACFHostServices
{
public:
  struct AssertReport
  {
    std::string file;
    std::int32_t line;
    std::string condition;
    std::int32_t flags;
  };

  // Called with each report and trace as one line of text ("assertion failed at ...",
  // "trace: ..."), on the reporting thread.
  using Listener = std::function<void(const std::string& line)>;
  void SetListener(Listener listener);

  AAX_Result QueryInterface(AAX_CTypeID interfaceID, void** object) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }

  AAX_Result HandleAssertFailure(const char* file, std::int32_t line, const char* condition,
                                 std::int32_t flags) override;
  AAX_Result Trace(std::int32_t priority, const char* message) override;

  std::vector<AssertReport> AssertReports() const;
  std::vector<std::string> Traces() const;

private:
  void Tell(const std::string& line);

  mutable std::mutex mMutex;
  Listener mListener;
  std::vector<AssertReport> mReports;
  std::vector<std::string> mTraces;
};
} // namespace velmo::host
