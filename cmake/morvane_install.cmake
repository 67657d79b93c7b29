# cmake --install: the program, the library, its header and a package
# configuration for find_package(morvane CONFIG).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(MORVANE_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/morvane)
install(TARGETS morvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS morvane_library EXPORT morvaneTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/morvane/morvane.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/morvane)
install(EXPORT morvaneTargets NAMESPACE morvane:: DESTINATION ${MORVANE_CONFIG_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/morvaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/morvaneConfig.cmake INSTALL_DESTINATION ${MORVANE_CONFIG_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/morvaneConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/morvaneConfig.cmake ${PROJECT_BINARY_DIR}/morvaneConfigVersion.cmake
  DESTINATION ${MORVANE_CONFIG_DIR})
