// LeakSanitizer: Mesa's software rasteriser keeps some allocations for the life of the process
// (its compiler and driver state). Our own code must stay leak-free, so only allocations made
// inside Mesa's libraries are let through.
extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libOSMesa\n"
         "leak:libglapi\n";
}
