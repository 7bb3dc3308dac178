# Install rules: the shared library (versioned SONAME on ELF platforms), the
# public header, a CMake package (find_package(Tintwell) gives the imported
# target Tintwell::tintwell) and a pkg-config file. The static
# tintwell_internal library exists for the tests only and is not installed.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TINTWELL_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tintwell)

install(TARGETS tintwell EXPORT TintwellTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/tintwell.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT TintwellTargets NAMESPACE Tintwell::
  DESTINATION ${TINTWELL_CMAKE_PACKAGE_DIR})
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/TintwellConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/TintwellConfig.cmake
  INSTALL_DESTINATION ${TINTWELL_CMAKE_PACKAGE_DIR})
# The exports keep their names and arguments within a major version.
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/TintwellConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/TintwellConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/TintwellConfigVersion.cmake
  DESTINATION ${TINTWELL_CMAKE_PACKAGE_DIR})

# pkg-config wants absolute paths (or, on Windows below, paths from the
# file's own place), and the prefix is only known for sure at install time
# (cmake --install --prefix overrides the configured one), so the file is
# written then. Relative install directories are joined to the prefix;
# absolute ones stay as they are.
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(TINTWELL_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(TINTWELL_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
# Left as a placeholder by configure_file, replaced by the install step.
set(TINTWELL_PC_PREFIX "@TINTWELL_INSTALL_PREFIX@")
if(WIN32 AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  # A Windows install tree is unpacked or copied anywhere: the prefix is
  # found from the file's own place instead.
  file(RELATIVE_PATH pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
  set(TINTWELL_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/tintwell.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/tintwell.pc.unprefixed @ONLY)
set(TINTWELL_PC_FILE ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/tintwell.pc)
install(CODE "
  file(READ \"${CMAKE_CURRENT_BINARY_DIR}/tintwell.pc.unprefixed\" pc)
  string(REPLACE \"@TINTWELL_INSTALL_PREFIX@\" \"\${CMAKE_INSTALL_PREFIX}\"
    pc \"\${pc}\")
  file(WRITE \"${TINTWELL_PC_FILE}\" \"\${pc}\")
")
install(FILES ${TINTWELL_PC_FILE}
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(MINGW)
  include(TintwellWindowsPackage)
endif()
