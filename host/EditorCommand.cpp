#include "host/Commands.h"

#include <cstdio>

int RunEditorCommand(int, char**)
{
  std::fputs("velmo-host: editor: not built\n", stderr);
  return kExitBadInput;
}
