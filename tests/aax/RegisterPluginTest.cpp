/*
 * Tests ACFRegisterPlugin, which calls the module's DescribeEffect with the host's collection.
 * Success passes through with no trace. A returned error or a thrown exception becomes a result
 * with exactly one trace naming it, and a null collection is refused before describing.
 * DescribeEffect is defined here and forwards to gDescribe, so each test sets what describing does
 * and counts the calls. The fixture starts the services before each test so that traces reach
 * FakeHostServices.
 */
#include "tests/common/RecordingAaxHost.h"

#include "AAX_Exception.h"
#include "AAX_Exports.h"
#include "AAX_ICollection.h"
#include "AAX_IEffectDescriptor.h"
#include "ACFEntryPoints.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace
{
// What the plug-in's describe function does in the running test.
std::function<AAX_Result(AAX_ICollection*)> gDescribe;
int gDescribeCalls = 0;
} // namespace

// The plug-in's definition, which the library leaves to the module.
AAX_Result DescribeEffect(AAX_ICollection* collection)
{
  // Counted before forwarding, so a call is seen even when gDescribe throws.
  ++gDescribeCalls;
  // gDescribe must be set before ACFRegisterPlugin runs; an empty std::function throws
  // std::bad_function_call.
  return gDescribe(collection);
}

namespace
{
using aaxtest::FakeCollection;
using aaxtest::FakeHostServices;
using aaxtest::HostLog;

class RegisterPlugin : public ::testing::Test
{
protected:
  void SetUp() override
  {
    gDescribeCalls = 0;
    // Traces reach the host only after start-up, so each test begins with services in place;
    // TearDown shuts them down again.
    ASSERT_EQ(ACFStartup(&services), AAX_SUCCESS);
  }
  void TearDown() override { ACFShutdown(); }

  FakeHostServices services;
  HostLog log;
  FakeCollection collection{log};
};

TEST_F(RegisterPlugin, DescribesThroughTheHostsCollectionAndSucceedsSilently)
{
  gDescribe = [](AAX_ICollection* c)
  {
    AAX_IEffectDescriptor* descriptor = c->NewDescriptor();
    AAX_Result err = descriptor->AddName("Velmo");
    // The results are combined with |=, so any failing call leaves err nonzero.
    err |= c->AddEffect("com.Tarnwell.aax.Velmo", descriptor);
    return err;
  };

  EXPECT_EQ(ACFRegisterPlugin(&collection), AAX_SUCCESS);
  EXPECT_EQ(gDescribeCalls, 1);
  EXPECT_EQ(log.calls,
            (std::vector<std::string>{"collection.NewDescriptor()", "descriptor1.AddName(Velmo)",
                                      "collection.AddEffect(com.Tarnwell.aax.Velmo,descriptor1)"}));
  EXPECT_TRUE(services.traces.empty());
  EXPECT_TRUE(services.reports.empty());
}

TEST_F(RegisterPlugin, TurnsFailuresIntoTheirResultWithOneTrace)
{
  struct Case
  {
    const char* what;
    std::function<AAX_Result(AAX_ICollection*)> describe;
    AAX_Result expected;
    const char* trace;
  };
  // Each case gives the describe behaviour, the result that must come back and the exact trace. A
  // known code is written as its name and number, and an unknown one as "AAX result N". Exceptions
  // that are not AAX results become AAX_ERROR_UNKNOWN_EXCEPTION.
  const Case cases[] = {
      {"returns an error", [](AAX_ICollection*) { return AAX_ERROR_INVALID_CHUNK_ID; },
       AAX_ERROR_INVALID_CHUNK_ID,
       "AAXRegisterPlugin exception caught: AAX_ERROR_INVALID_CHUNK_ID (-20007)"},
      {"throws a host failure",
       [](AAX_ICollection*) -> AAX_Result { throw AAX::Exception::ResultError(-12345); }, -12345,
       "AAXRegisterPlugin exception caught: AAX result -12345"},
      {"throws a named host failure",
       [](AAX_ICollection*) -> AAX_Result
       { throw AAX::Exception::ResultError(AAX_ERROR_NULL_OBJECT); },
       AAX_ERROR_NULL_OBJECT, "AAXRegisterPlugin exception caught: AAX_ERROR_NULL_OBJECT (-20004)"},
      {"runs out of memory", [](AAX_ICollection*) -> AAX_Result { throw std::bad_alloc(); },
       AAX_ERROR_UNKNOWN_EXCEPTION, "AAXRegisterPlugin exception caught: std::bad_alloc"},
      {"throws a non-exception", [](AAX_ICollection*) -> AAX_Result { throw 7; },
       AAX_ERROR_UNKNOWN_EXCEPTION, "AAXRegisterPlugin exception caught: unknown exception"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Cleared per case, so "exactly one trace" applies to that case alone.
    services.traces.clear();
    gDescribe = c.describe;
    EXPECT_EQ(ACFRegisterPlugin(&collection), c.expected);
    ASSERT_EQ(services.traces.size(), 1u);
    EXPECT_EQ(services.traces[0].second, c.trace);
  }
  EXPECT_TRUE(services.reports.empty());
}

TEST_F(RegisterPlugin, NullCollectionIsRefusedWithoutDescribing)
{
  gDescribe = [](AAX_ICollection*) { return AAX_SUCCESS; };
  // Refused before describing, so gDescribeCalls stays 0.
  EXPECT_EQ(ACFRegisterPlugin(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(gDescribeCalls, 0);
}

TEST(ResultError, CarriesTheCodeThrownForAFailedHostCall)
{
  // ThrowIfError throws only for a failing result, and what() holds the code's name and number.
  EXPECT_NO_THROW(AAX::Exception::ThrowIfError(AAX_SUCCESS));
  try
  {
    AAX::Exception::ThrowIfError(AAX_ERROR_INCORRECT_CHUNK_SIZE);
    FAIL() << "no exception";
  }
  catch (const AAX::Exception::ResultError& error)
  {
    EXPECT_EQ(error.Result(), AAX_ERROR_INCORRECT_CHUNK_SIZE);
    EXPECT_STREQ(error.what(), "AAX_ERROR_INCORRECT_CHUNK_SIZE (-20008)");
  }
}
} // namespace
