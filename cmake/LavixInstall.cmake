include(CMakePackageConfigHelpers)

install(TARGETS lavix EXPORT lavixTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Only the public headers, as cmake/LavixPublicHeaders.cmake laid them out.
install(DIRECTORY ${LAVIX_PUBLIC_INCLUDE_ROOT}/lavix DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT lavixTargets NAMESPACE lavix::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/lavix)

configure_package_config_file(cmake/lavixConfig.cmake.in
  ${PROJECT_BINARY_DIR}/lavixConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/lavix)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/lavixConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/lavixConfig.cmake
              ${PROJECT_BINARY_DIR}/lavixConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/lavix)

configure_file(cmake/lavix.pc.in ${PROJECT_BINARY_DIR}/lavix.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lavix.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
