# Helpers that give every package target the same shape.

set(ZUVO_SOURCES_DIR ${PROJECT_SOURCE_DIR}/Sources)
set_property(GLOBAL PROPERTY ZUVO_LIBRARIES "")

# zuvo_add_library(Name SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# One static (or shared, with BUILD_SHARED_LIBS) library per package, aliased as Zuvo::Name.
# Headers are included by their path below Sources/, e.g. "Core/ZuvoFoundation/Combine/Value.h".
function(zuvo_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  set(cxx_sources ${A_SOURCES})
  list(FILTER cxx_sources INCLUDE REGEX "\\.(cpp|c)$")
  if(cxx_sources)
    add_library(${name} ${A_SOURCES})
    target_include_directories(${name} PUBLIC
      $<BUILD_INTERFACE:${ZUVO_SOURCES_DIR}>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/Zuvo>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${name} PUBLIC ${A_PUBLIC_DEPS} PRIVATE ${A_PRIVATE_DEPS})
    target_compile_options(${name} PRIVATE ${ZUVO_WARNINGS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE
      $<BUILD_INTERFACE:${ZUVO_SOURCES_DIR}>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/Zuvo>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_DEPS})
  endif()
  add_library(Zuvo::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${name})

  # Install the headers that sit beside the sources, keeping their path below Sources/.
  file(RELATIVE_PATH rel ${ZUVO_SOURCES_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/Zuvo/${rel}
          FILES_MATCHING PATTERN "*.h")
  set_property(GLOBAL APPEND PROPERTY ZUVO_LIBRARIES ${name})
endfunction()

set(ZUVO_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# zuvo_add_test(Name SOURCES ... DEPS ... [LABELS ...] [THREADS])
# A GoogleTest executable whose cases ctest discovers one by one. THREADS marks a test of the
# kit's own threads on code whose locks ThreadSanitizer sees (no GStreamer playback): its cases
# also get the label `tsan`, and the target zuvo-tsan-tests builds it (`make test-tsan-ci`).
function(zuvo_add_test name)
  cmake_parse_arguments(A "THREADS" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} ZuvoTestSupport GTest::gmock)
  target_compile_options(${name} PRIVATE ${ZUVO_WARNINGS})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  if(NOT A_LABELS)
    set(A_LABELS unit)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${A_LABELS}" TIMEOUT ${A_TIMEOUT})
  if(A_THREADS)
    # The discovery hands its cases a single label; a script ctest reads after it sets both.
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_tsan_labels.cmake)
    file(WRITE ${script} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${A_LABELS};tsan\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
    add_dependencies(zuvo-tsan-tests ${name})
  endif()
endfunction()

# zuvo_pkg_dependency(NAME module ...): an imported target PkgConfig::NAME, recorded so that
# the installed package config recreates it for consumers.
set_property(GLOBAL PROPERTY ZUVO_CONFIG_DEPENDENCIES "")
set_property(GLOBAL PROPERTY ZUVO_PC_REQUIRES "")
function(zuvo_pkg_dependency name)
  if(NOT TARGET PkgConfig::${name})
    pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${ARGN})
  endif()
  list(JOIN ARGN " " modules)
  set_property(GLOBAL APPEND_STRING PROPERTY ZUVO_CONFIG_DEPENDENCIES
    "pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${modules})\n")
  set_property(GLOBAL APPEND_STRING PROPERTY ZUVO_PC_REQUIRES " ${modules}")
endfunction()

# zuvo_cmake_dependency(Package): find_package here and find_dependency for consumers.
function(zuvo_cmake_dependency package)
  find_package(${package} REQUIRED ${ARGN})
  list(JOIN ARGN " " extra)
  set_property(GLOBAL APPEND_STRING PROPERTY ZUVO_CONFIG_DEPENDENCIES
    "find_dependency(${package} ${extra})\n")
endfunction()

# zuvo_add_fuzz_replay(Name SOURCE fuzzer.cpp CORPUS dir DEPS ...): a fuzz target's entry point
# replayed over its seed corpus as a plain test of every build (fuzzing itself needs clang).
function(zuvo_add_fuzz_replay name)
  cmake_parse_arguments(A "" "SOURCE;CORPUS" "DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCE} ${PROJECT_SOURCE_DIR}/Fuzz/Support/FuzzReplayMain.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/Fuzz/Support)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_compile_options(${name} PRIVATE ${ZUVO_WARNINGS})
  add_test(NAME ${name} COMMAND ${name} ${A_CORPUS})
  set_tests_properties(${name} PROPERTIES LABELS unit TIMEOUT 60)
endfunction()

# zuvo_add_subdirectories(): adds each sub-folder of the current folder that has a
# CMakeLists.txt, in name order (folders of packages, plugins, tests, benchmarks, fuzz targets).
function(zuvo_add_subdirectories)
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
