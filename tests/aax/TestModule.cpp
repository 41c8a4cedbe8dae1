// A module as the plug-in builds one: the library's entry points and a describe function.

#include "AAX_Exports.h"
#include "AAX_ICollection.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_VHostServices.h"

AAX_Result DescribeEffect(AAX_ICollection* collection)
{
  AAX_IEffectDescriptor* descriptor = collection->NewDescriptor();
  const AAX_Result err = descriptor->AddName("Test Module");
  AAX_HandleAssertFailure("TestModule.cpp", 12, "described", 1);
  return err;
}
