/*
 * Tests the module's entry points. Assertion reports and traces reach the host's services only
 * between ACFStartup and ACFShutdown, and long trace text arrives uncut. A host that offers no
 * services leaves them unset. ACFCanUnloadNow reports how many plug-in objects are still alive.
 * FakeHostServices records whatever reaches the host, so each test counts and checks those
 * records.
 */
#include "tests/common/RecordingAaxHost.h"

#include "AAX_CEffectGUI.h"
#include "AAX_CEffectParameters.h"
#include "AAX_VHostServices.h"
#include "ACFEntryPoints.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using aaxtest::FakeHostServices;

void ReportTheDescribeFailure()
{
  // Fixed file, line, condition and flags, so the one report that gets through can be matched
  // field by field.
  AAX_HandleAssertFailure("describe.cpp", 251, "err == AAX_SUCCESS", 1);
}

TEST(HostServices, AssertionReportsReachTheHostOnlyBetweenStartupAndShutdown)
{
  FakeHostServices host;
  ReportTheDescribeFailure();
  AAX_Trace(AAX_eTracePriority_Normal, "before %d", 1);

  ASSERT_EQ(ACFStartup(&host), AAX_SUCCESS);
  ReportTheDescribeFailure();
  // Formatted before it reaches the host: the record holds the printf result, not the format
  // string.
  AAX_Trace(AAX_eTracePriority_High, "%s took %d of %d", "step", 3, 4);
  ASSERT_EQ(ACFShutdown(), AAX_SUCCESS);

  ReportTheDescribeFailure();
  AAX_Trace(AAX_eTracePriority_Normal, "after");

  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].file, "describe.cpp");
  EXPECT_EQ(host.reports[0].line, 251);
  EXPECT_EQ(host.reports[0].condition, "err == AAX_SUCCESS");
  EXPECT_EQ(host.reports[0].flags, 1);
  ASSERT_EQ(host.traces.size(), 1u);
  EXPECT_EQ(host.traces[0].first, AAX_eTracePriority_High);
  EXPECT_EQ(host.traces[0].second, "step took 3 of 4");
}

TEST(HostServices, LongTracesArriveWhole)
{
  FakeHostServices host;
  ASSERT_EQ(ACFStartup(&host), AAX_SUCCESS);
  // All 5000 characters plus the two brackets must arrive in the single trace.
  const std::string longText(5000, 'x');
  AAX_Trace(AAX_eTracePriority_Low, "<%s>", longText.c_str());
  ACFShutdown();

  ASSERT_EQ(host.traces.size(), 1u);
  EXPECT_EQ(host.traces[0].second, "<" + longText + ">");
}

TEST(HostServices, HostWithoutServicesStartsUpAndHearsNothing)
{
  FakeHostServices silent(/*offerServices=*/false);
  EXPECT_EQ(ACFStartup(&silent), AAX_SUCCESS);
  ReportTheDescribeFailure();
  AAX_Trace(AAX_eTracePriority_Critical, "lost");
  EXPECT_FALSE(AAX_VHostServices::IsSetUp());
  EXPECT_TRUE(silent.reports.empty());
  EXPECT_TRUE(silent.traces.empty());
  // A null host is accepted too, and still leaves the services unset.
  EXPECT_EQ(ACFStartup(nullptr), AAX_SUCCESS);
  EXPECT_FALSE(AAX_VHostServices::IsSetUp());
  ACFShutdown();
}

TEST(EntryPoints, CanUnloadOnlyOnceEveryObjectIsReleased)
{
  ASSERT_EQ(ACFCanUnloadNow(), AAX_SUCCESS);
  IACFUnknown* effect = static_cast<AAX_IEffectParameters*>(new AAX_CEffectParameters);
  IACFUnknown* gui = static_cast<AAX_IEffectGUI*>(new AAX_CEffectGUI);
  // The result is the number of live objects: 2 while both exist. An AddRef/Release pair leaves it
  // unchanged, and it is AAX_SUCCESS once none are left.
  EXPECT_EQ(ACFCanUnloadNow(), 2);
  effect->AddRef();
  effect->Release();
  EXPECT_EQ(ACFCanUnloadNow(), 2);
  effect->Release();
  EXPECT_EQ(ACFCanUnloadNow(), 1);
  gui->Release();
  EXPECT_EQ(ACFCanUnloadNow(), AAX_SUCCESS);
}
} // namespace
