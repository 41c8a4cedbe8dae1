#pragma once

#include "plugin/Velmo.h"
#include "tests/common/RecordingVelmo.h"

#include <gtest/gtest.h>

#include <cmath>

// Lets a test store a value the framework's constraint would never let through (between steps,
// outside the range), by widening the parameter's definition first. The framework stores no NaN.
inline void StoreUnconstrained(Velmo& plugin, int idx, double value)
{
  iplug::IParam* p = plugin.GetParam(idx);
  p->InitDouble(p->GetName(), value, -1e300, 1e300, 0.1);
  p->Set(value);
}
