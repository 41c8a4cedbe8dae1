#pragma once

#include "AAX.h"

class AAX_ICollection;
class AAX_IACFCollection;

// Defined by the plug-in, not by this library: describes the module's effects. Called once per
// registration, on the host thread that runs ACFRegisterPlugin. 0 registers the module; any
// other result fails the registration.
AAX_Result DescribeEffect(AAX_ICollection* collection);

// The registration behind ACFRegisterPlugin: wraps the host's collection, runs DescribeEffect
// and turns its exceptions into result codes. AAX_ERROR_NULL_OBJECT for a null collection.
AAX_Result AAXRegisterPlugin(AAX_IACFCollection* hostCollection);
