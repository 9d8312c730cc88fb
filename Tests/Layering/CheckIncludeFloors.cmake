# Checks every quoted #include of ROOT/Sources and ROOT/Apps against the floor of the folder
# that includes it (docs/ARCHITECTURE.md, "Floors"):
#   Sources/Core/*                               Core
#   Sources/Platform/{Net,UI,Media}              Core, Platform
#   Sources/Packages/*                           Core, Platform, Packages
#   Sources/Public, Sources/Internal, Sources/Zuvo   all of Sources
#   Apps/<tool>                                  Public, Zuvo, and Packages, Platform, Core
#   Apps/<other>                                 Public, Zuvo
# Headers below Sources/ are included by their path there; an app may also include the files
# beside it. Angle-bracket includes (system and library headers) are not checked.
#
#   cmake -DROOT=<tree> [-DTOOLS=Inspect] [-DEXPECTED=<file>] -P CheckIncludeFloors.cmake
# Without EXPECTED the check fails on any violation; with it (a file of "path: include" lines)
# it fails unless exactly those violations are found.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<tree>")
endif()
if(NOT DEFINED TOOLS)
  set(TOOLS Inspect)
endif()

set(all_floors Core Platform Packages Public Internal Zuvo)

# The top folders that `file` (relative to ROOT) may include from, or "" when it is not checked.
function(allowed_floors file out)
  string(REPLACE "/" ";" parts "${file}")
  list(GET parts 0 top)
  list(LENGTH parts depth)
  set(floors "")
  if(top STREQUAL "Sources" AND depth GREATER 2)
    list(GET parts 1 floor)
    if(floor STREQUAL "Core")
      set(floors Core)
    elseif(floor STREQUAL "Platform")
      set(floors Core Platform)
    elseif(floor STREQUAL "Packages")
      set(floors Core Platform Packages)
    elseif(floor MATCHES "^(Public|Internal|Zuvo)$")
      set(floors ${all_floors})
    endif()
  elseif(top STREQUAL "Apps" AND depth GREATER 2)
    list(GET parts 1 app)
    if(app IN_LIST TOOLS)
      set(floors Public Zuvo Packages Platform Core)
    else()
      set(floors Public Zuvo)
    endif()
  endif()
  set(${out} "${floors}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/Sources/*.h ${ROOT}/Sources/*.cpp ${ROOT}/Sources/*.c
     ${ROOT}/Apps/*.h ${ROOT}/Apps/*.cpp ${ROOT}/Apps/*.c)
list(SORT files)

set(violations "")
set(checked 0)
foreach(file IN LISTS files)
  allowed_floors("${file}" floors)
  if(NOT floors)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  get_filename_component(directory "${ROOT}/${file}" DIRECTORY)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
    string(REGEX REPLACE "/.*$" "" first "${included}")
    if(included MATCHES "/" AND first IN_LIST all_floors)
      if(first IN_LIST floors)
        continue()
      endif()
    elseif(file MATCHES "^Apps/" AND EXISTS "${directory}/${included}")
      continue()  # a file beside the app's own
    endif()
    list(APPEND violations "${file}: ${included}")
  endforeach()
endforeach()

if(DEFINED EXPECTED)
  file(STRINGS "${EXPECTED}" expected)
  list(SORT expected)
  list(SORT violations)
  if(NOT "${violations}" STREQUAL "${expected}")
    string(REPLACE ";" "\n  " found "${violations}")
    string(REPLACE ";" "\n  " wanted "${expected}")
    message(FATAL_ERROR "found:\n  ${found}\nexpected:\n  ${wanted}")
  endif()
  list(LENGTH violations count)
  message(STATUS "the ${count} expected violations were found in ${checked} files")
  return()
endif()

if(violations)
  list(LENGTH violations count)
  foreach(violation IN LISTS violations)
    message("include above its floor: ${violation}")
  endforeach()
  message(FATAL_ERROR "${count} include(s) break the floors (see docs/ARCHITECTURE.md)")
endif()
message(STATUS "include floors hold in ${checked} files")
