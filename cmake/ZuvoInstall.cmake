# Exported CMake package (find_package(Zuvo CONFIG) -> Zuvo::Zuvo) and a pkg-config file.
include(CMakePackageConfigHelpers)

get_property(zuvo_libraries GLOBAL PROPERTY ZUVO_LIBRARIES)
get_property(ZUVO_CONFIG_DEPENDENCIES GLOBAL PROPERTY ZUVO_CONFIG_DEPENDENCIES)
get_property(ZUVO_PC_REQUIRES GLOBAL PROPERTY ZUVO_PC_REQUIRES)

add_library(Zuvo INTERFACE)
target_link_libraries(Zuvo INTERFACE ${zuvo_libraries})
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

set(ZUVO_PC_LIBS "")
foreach(lib IN LISTS zuvo_libraries)
  get_target_property(type ${lib} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(PREPEND ZUVO_PC_LIBS "-l${lib}")
  endif()
endforeach()
list(JOIN ZUVO_PC_LIBS " " ZUVO_PC_LIBS)
configure_file(cmake/zuvo.pc.in ${PROJECT_BINARY_DIR}/zuvo.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zuvo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
