# Lists the dynamic symbols the module defines and compares them with the seven entry points.
# Usage: cmake -DMODULE=<path> -P CheckModuleExports.cmake
cmake_policy(SET CMP0007 NEW)
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only --format=just-symbols ${MODULE}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${MODULE}")
endif()
string(REPLACE "\n" ";" symbols "${symbols}")
list(REMOVE_ITEM symbols "")
list(SORT symbols)
set(expected ACFCanUnloadNow ACFGetClassFactory ACFGetSDKVersion ACFRegisterComponent
             ACFRegisterPlugin ACFShutdown ACFStartup)
if(NOT symbols STREQUAL expected)
  message(FATAL_ERROR "the module exports:\n  ${symbols}\nexpected only:\n  ${expected}")
endif()
