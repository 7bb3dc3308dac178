# The Windows package of a MinGW-w64 build, beside the install rules:
#   tintwell.def and tintwell.lib, the import library in the format MSVC's
#     linker (and lld-link, clang-cl's) reads, made from the library's one
#     export list (TintwellExports) and installed beside MinGW's
#     libtintwell.dll.a;
#   the README, the documentation it links to, and the licence texts of
#     what the DLL links in, installed at the top of the prefix;
#   one zip of the whole install tree: cmake --build <dir> --target package
#     writes <dir>/tintwell-<version>-win64.zip.
include(GNUInstallDirs)

set(TINTWELL_DEF ${PROJECT_BINARY_DIR}/tintwell.def)
set(TINTWELL_MSVC_IMPLIB ${PROJECT_BINARY_DIR}/tintwell.lib)
list(JOIN TINTWELL_EXPORTS "\n  " def_names)
file(GENERATE OUTPUT ${TINTWELL_DEF} CONTENT
  "LIBRARY $<TARGET_FILE_NAME:tintwell>\nEXPORTS\n  ${def_names}\n")
find_program(TINTWELL_LLVM_DLLTOOL llvm-dlltool REQUIRED)
add_custom_command(OUTPUT ${TINTWELL_MSVC_IMPLIB}
  COMMAND ${TINTWELL_LLVM_DLLTOOL} -m i386:x86-64 -d ${TINTWELL_DEF}
    -l ${TINTWELL_MSVC_IMPLIB}
  DEPENDS ${TINTWELL_DEF}
  COMMENT "Import library for MSVC's linker: tintwell.lib"
  VERBATIM)
add_custom_target(tintwell_msvc_import_library ALL
  DEPENDS ${TINTWELL_MSVC_IMPLIB})
install(FILES ${TINTWELL_DEF} ${TINTWELL_MSVC_IMPLIB}
  DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The README as it stands, with the pages and the example it links to.
install(FILES ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/CONTRIBUTING.md DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION docs
  FILES_MATCHING PATTERN "*.md")
install(FILES ${PROJECT_SOURCE_DIR}/examples/c_host.c DESTINATION examples)

# Licence texts of the code linked into the DLL and the tool, one folder
# per project: libyuv's from its Debian source package, OpenCV's as its
# install (from its source package) left them, and, as Debian's packages of
# them carry them, those of the MinGW-w64 runtime (its thread library among
# it) and of zlib, which OpenCV core is built with (none of zlib's code is
# in the DLL as long as the library calls nothing of OpenCV that uses it).
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TINTWELL_DEPS_DIR=${TINTWELL_DEPS_DIR}
    bash ${PROJECT_SOURCE_DIR}/scripts/build-deps.sh --source-dir libyuv
  OUTPUT_VARIABLE libyuv_source OUTPUT_STRIP_TRAILING_WHITESPACE)
set(licenses
  libyuv ${libyuv_source}/LICENSE
  libyuv ${libyuv_source}/PATENTS
  opencv ${TINTWELL_OPENCV_FROM_SOURCE}/LICENSE)
file(GLOB opencv_third_party ${TINTWELL_OPENCV_FROM_SOURCE}/share/licenses/*/*)
foreach(file ${opencv_third_party})
  list(APPEND licenses opencv ${file})
endforeach()
list(APPEND licenses
  zlib /usr/share/doc/libz-mingw-w64-dev/copyright
  mingw-w64 /usr/share/doc/mingw-w64-x86-64-dev/copyright)
while(licenses)
  list(POP_FRONT licenses project file)
  if(EXISTS ${file})
    install(FILES ${file} DESTINATION licenses/${project})
  else()
    message(WARNING "the package will lack a licence text of ${project}: "
      "${file} is missing")
  endif()
endwhile()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tintwell)
set(CPACK_PACKAGE_FILE_NAME tintwell-${PROJECT_VERSION}-win64)
# CPack's own variables change as it writes its source package settings.
set(TINTWELL_PACKAGE_ZIP ${PROJECT_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)
