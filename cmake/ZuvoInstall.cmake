# Exported CMake package (find_package(Zuvo CONFIG) -> Zuvo::Zuvo, and Zuvo::ZuvoTesting for
# hosts' tests) and the pkg-config modules zuvo and zuvo-testing.
include(CMakePackageConfigHelpers)

get_property(zuvo_libraries GLOBAL PROPERTY ZUVO_LIBRARIES)
get_property(ZUVO_CONFIG_DEPENDENCIES GLOBAL PROPERTY ZUVO_CONFIG_DEPENDENCIES)
get_property(ZUVO_PC_REQUIRES GLOBAL PROPERTY ZUVO_PC_REQUIRES)
# The testing library and the simulated backend under it reach a host only when it asks.
set(zuvo_testing_libraries ZuvoTesting ZuvoMediaSimulated)
set(zuvo_host_libraries ${zuvo_libraries})
list(REMOVE_ITEM zuvo_host_libraries ${zuvo_testing_libraries})

add_library(Zuvo INTERFACE)
target_link_libraries(Zuvo INTERFACE ${zuvo_host_libraries})
target_include_directories(Zuvo INTERFACE
  $<BUILD_INTERFACE:${ZUVO_SOURCES_DIR}>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
add_library(Zuvo::Zuvo ALIAS Zuvo)

install(TARGETS ${zuvo_libraries} Zuvo EXPORT ZuvoTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT ZuvoTargets NAMESPACE Zuvo:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zuvo)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/Resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zuvo/Resources)

configure_package_config_file(cmake/ZuvoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZuvoConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zuvo)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZuvoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZuvoConfig.cmake ${PROJECT_BINARY_DIR}/ZuvoConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zuvo)

# zuvo_pc_libs(out lib...): the -l flags of the static libraries, dependants first.
function(zuvo_pc_libs out)
  set(flags "")
  foreach(lib IN LISTS ARGN)
    get_target_property(type ${lib} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(PREPEND flags "-l${lib}")
    endif()
  endforeach()
  list(JOIN flags " " flags)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()
zuvo_pc_libs(ZUVO_PC_LIBS ${zuvo_host_libraries})
zuvo_pc_libs(ZUVO_TESTING_PC_LIBS ZuvoMediaSimulated ZuvoTesting)
configure_file(cmake/zuvo.pc.in ${PROJECT_BINARY_DIR}/zuvo.pc @ONLY)
configure_file(cmake/zuvo-testing.pc.in ${PROJECT_BINARY_DIR}/zuvo-testing.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zuvo.pc ${PROJECT_BINARY_DIR}/zuvo-testing.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
