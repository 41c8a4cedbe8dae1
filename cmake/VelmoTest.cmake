# velmo_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# Builds one GoogleTest executable and registers its tests with CTest.
include(GoogleTest)
function(velmo_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # Shared fixtures are included from the project root (tests/common/...).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # Labels are set by a script of our own that runs after the discovered tests are added:
  # gtest_discover_tests hands its PROPERTIES on as a flat list, so "aax;tsan" would reach
  # CTest as the label "aax" and a stray property named "tsan".
  if(ARG_LABELS)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${script}
         "if(${name}_TESTS)\n"
         "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
  # The executables meant for ThreadSanitizer, so that CI can check every one of their tests
  # carries the label it selects them by.
  if("tsan" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY VELMO_TSAN_EXECUTABLES "$<TARGET_FILE:${name}>")
  endif()
endfunction()

# Writes the list of TSan executables next to the build's CTest files (call once, at the end).
function(velmo_write_tsan_manifest)
  get_property(executables GLOBAL PROPERTY VELMO_TSAN_EXECUTABLES)
  list(JOIN executables "\n" content)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/tsan-executables.txt CONTENT "${content}\n")
endfunction()
